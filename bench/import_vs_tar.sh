#!/usr/bin/env bash
# Times `quelbrix-tool import` of a list of 65,535 items beside `tar x` plus `sync` of the very
# files such an import makes (the register and 65,535 logs), in one run, on the same file system.
# The goal: within 3x of tar. Each figure is the best and the worst of three runs, each into a
# fresh folder; the folders are made under BENCH_DIR (default: a temporary folder) and deleted at
# the end.
#
#   cmake --build build && bench/import_vs_tar.sh build
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rows=${QB_BENCH_ROWS:-65535}
runs=${QB_BENCH_RUNS:-3}
dir=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/import-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT
tool="$build/quelbrix-tool"

awk -v n="$rows" 'BEGIN {
  print "description,quantity"
  for (i = 1; i <= n; i++) printf "\"Item number %d, box of %d\",%d\n", i, i % 50, i % 32768
}' >"$dir/items.csv"

# The files an import makes, as a tar to extract.
mkdir "$dir/made"
"$tool" --quiet --dir "$dir/made" import "$dir/items.csv" >/dev/null
(cd "$dir/made" && tar cf "$dir/made.tar" QUELBX.DAT ./*.LOG)
echo "$rows rows ($(du -h "$dir/items.csv" | cut -f1) of CSV); the import makes" \
  "$(find "$dir/made" -name '*.LOG' | wc -l) logs, $(du -sh "$dir/made" | cut -f1) in all"
sync

# Milliseconds of wall time of the command, run in a fresh folder $target.
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%d ms (worst %d)", v[1], v[NR] }'; }

import_times=() tar_times=()
for run in $(seq "$runs"); do
  target="$dir/import-$run"
  mkdir "$target"
  import_times+=("$(ms "$tool" --quiet --dir "$target" import "$dir/items.csv")")
  target="$dir/tar-$run"
  mkdir "$target"
  tar_times+=("$(ms sh -c "tar xf '$dir/made.tar' -C '$target' && sync")")
  rm -rf "$dir/import-$run" "$dir/tar-$run"
  sync
done
best_import=$(printf '%s\n' "${import_times[@]}" | sort -n | head -1)
best_tar=$(printf '%s\n' "${tar_times[@]}" | sort -n | head -1)
echo "import:       $(printf '%s\n' "${import_times[@]}" | spread)"
echo "tar x + sync: $(printf '%s\n' "${tar_times[@]}" | spread)"
awk -v i="$best_import" -v t="$best_tar" 'BEGIN { printf "ratio (best of each): %.2fx (goal: 3x)\n", i / t }'
