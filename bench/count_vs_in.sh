#!/usr/bin/env bash
# Times a stocktake of a 65,535-item register through `quelbrix-tool count` beside as many In
# bookings by the same command path (bench/book_file.cpp: the same reading, checking, matching
# and one locked booking per row through Book, each row booked In instead of as a count), in one
# run, on the same file system. Both book every item once: a log line, the record and a journal
# line, each synced, under a lock of its own. The goal: the count within 2x of the Ins. Each
# figure is the best and the worst of three runs, each on a fresh copy of the register; the
# folders are made under BENCH_DIR (default: a temporary folder) and deleted at the end.
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON
#   cmake --build build-rel --target quelbrix-tool book_file make_tool_fixture
#   bench/count_vs_in.sh build-rel
set -euo pipefail
build=$(cd "${1:-build-rel}" && pwd)
items=${QB_BENCH_ITEMS:-65535}
runs=${QB_BENCH_RUNS:-3}
dir=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/count-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT
tool="$build/quelbrix-tool"
in="$build/bench/book_file"

# The register, each item with a log of 20 lines, and the files to book: every item counted
# (by log name, a count that differs from the book for most), and every item booked In.
mkdir "$dir/base"
"$build/bench/make_tool_fixture" "$dir/base" "$items" 20
"$tool" --quiet --dir "$dir/base" export >"$dir/items.csv"
awk -F, 'NR == 1 { print "log_name,counted,remark"; next }
         { printf "%s,%d,shelf %d\n", $(NF - 4), (NR * 7) % 1000, NR % 40 }' \
  "$dir/items.csv" >"$dir/count.csv"
awk -F, 'NR == 1 { print "log_name,quantity,remark"; next }
         { printf "%s,%d,delivery %d\n", $(NF - 4), NR % 50, NR % 40 }' \
  "$dir/items.csv" >"$dir/in.csv"
echo "$items items, $(du -sh "$dir/base" | cut -f1) with their logs;" \
  "$(($(wc -l <"$dir/count.csv") - 1)) rows to count, $(($(wc -l <"$dir/in.csv") - 1)) to book In"
sync

# Milliseconds of wall time of the command.
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%d ms (worst %d)", v[1], v[NR] }'; }
fresh() {
  rm -rf "$dir/run"
  cp -a "$dir/base" "$dir/run"
  sync
}

count_times=() in_times=()
for run in $(seq "$runs"); do
  fresh
  count_times+=("$(ms "$tool" --quiet --dir "$dir/run" count "$dir/count.csv")")
  [ "$(wc -l <"$dir/run/QUELBX.JNL")" -eq $((items + 1)) ] || { echo "count: journal lines missing" >&2; exit 1; }
  fresh
  in_times+=("$(ms "$in" "$dir/run" "$dir/in.csv")")
  [ "$(wc -l <"$dir/run/QUELBX.JNL")" -eq $((items + 1)) ] || { echo "in: journal lines missing" >&2; exit 1; }
done
best_count=$(printf '%s\n' "${count_times[@]}" | sort -n | head -1)
best_in=$(printf '%s\n' "${in_times[@]}" | sort -n | head -1)
echo "count: $(printf '%s\n' "${count_times[@]}" | spread), $(awk -v t="$best_count" -v n="$items" 'BEGIN { printf "%.0f us a row", t * 1000 / n }')"
echo "in:    $(printf '%s\n' "${in_times[@]}" | spread), $(awk -v t="$best_in" -v n="$items" 'BEGIN { printf "%.0f us a row", t * 1000 / n }')"
awk -v c="$best_count" -v i="$best_in" 'BEGIN { printf "ratio (best of each): %.2fx (goal: 2x)\n", c / i }'
