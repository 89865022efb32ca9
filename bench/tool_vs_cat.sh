#!/usr/bin/env bash
# Times quelbrix-tool over a register of 65,535 items with logs of 100 movement lines each,
# beside cat of the same files, in one run: export against cat of the register, and export
# --movements and check against cat of the register and every log. The goal: within 2x of cat.
# The fixture is made in a temporary folder and deleted at the end. Each figure is the best of
# five runs with the files in the page cache, output to /dev/null.
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON
#   cmake --build build-rel && bench/tool_vs_cat.sh build-rel
set -euo pipefail
build=$(cd "${1:-build-rel}" && pwd)
items=${QB_BENCH_ITEMS:-65535}
lines=${QB_BENCH_LINES:-100}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$build/bench/make_tool_fixture" "$dir" "$items" "$lines"
cd "$dir"
echo "fixture: $items items, $lines lines a log, $(du -sh . | cut -f1) in $dir"

# The least wall time of five runs of the command, in milliseconds.
best() {
  local least="" start end ms
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$least" ] || [ "$ms" -lt "$least" ]; then least=$ms; fi
  done
  echo "$least"
}

tool="$build/quelbrix-tool --dir $dir"
cat QUELBX.DAT ./*.LOG >/dev/null  # into the page cache
cat_register=$(best cat QUELBX.DAT)
cat_all=$(best cat QUELBX.DAT ./*.LOG)

report() {
  local name=$1 against=$2 base=$3
  shift 3
  local ms
  ms=$(best "$@")
  awk -v n="$name" -v a="$against" -v t="$ms" -v c="$base" \
    'BEGIN { printf "%-28s %6d ms   %-24s %6d ms   %5.2fx\n", n, t, a, c, (c > 0 ? t / c : 0) }'
}
printf "%-28s %9s   %-24s %9s   %6s\n" command time "against" time ratio
report "export" "cat QUELBX.DAT" "$cat_register" $tool export
report "export --movements" "cat QUELBX.DAT *.LOG" "$cat_all" $tool export --movements
report "check" "cat QUELBX.DAT *.LOG" "$cat_all" $tool check
report "export --json" "cat QUELBX.DAT" "$cat_register" $tool export --json
report "export --movements --json" "cat QUELBX.DAT *.LOG" "$cat_all" $tool export --movements --json
report "list" "cat QUELBX.DAT" "$cat_register" $tool list
