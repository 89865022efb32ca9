#!/usr/bin/env bash
# Times `quelbrix-tool report movements` over a year beside cat of the register and every log,
# over 65,535 items with logs of 100 movement lines each, in one run: the two take turns, round
# after round, so that whatever else the machine does falls on both alike. Prints the least, the
# median and the most of each, and the ratio of the medians (the goal: at most 1.5x cat). Then
# the peak memory (resident set, GNU time) of the report over that fixture, over one with 10
# lines a log, and over a single log of two million lines: memory stays flat in the number of
# log lines. The fixtures are made in a temporary folder and deleted at the end; the files are
# in the page cache, output goes to /dev/null.
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON
#   cmake --build build-rel && bench/report_vs_cat.sh build-rel
set -euo pipefail
build=$(cd "${1:-build-rel}" && pwd)
items=${QB_BENCH_ITEMS:-65535}
lines=${QB_BENCH_LINES:-100}
rounds=${QB_BENCH_ROUNDS:-9}
dir=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/report-vs-cat.XXXXXX")
trap 'rm -rf "$dir"' EXIT
tool="$build/quelbrix-tool"
year=(--from 01/01/2024 --to 31/12/2024)  # the fixture's movements are dated 05/03/2024

mkdir "$dir/main" "$dir/short" "$dir/long"
"$build/bench/make_tool_fixture" "$dir/main/" "$items" "$lines"
echo "fixture: $items items, $lines lines a log, $(du -sh "$dir/main" | cut -f1)"
cd "$dir/main"
cat QUELBX.DAT ./*.LOG >/dev/null  # into the page cache
"$tool" --quiet --dir . report movements "${year[@]}" >/dev/null || true

ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
: >"$dir/cat.ms"
: >"$dir/report.ms"
for _ in $(seq "$rounds"); do
  ms cat QUELBX.DAT ./*.LOG >>"$dir/cat.ms"
  ms "$tool" --quiet --dir . report movements "${year[@]}" >>"$dir/report.ms"
done
# least, median, most of a file of numbers
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%d %d %d", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
read -r cat_min cat_med cat_max <<<"$(spread "$dir/cat.ms")"
read -r rep_min rep_med rep_max <<<"$(spread "$dir/report.ms")"
printf "%-36s %8s %8s %8s   (%d rounds, ms)\n" "" least median most "$rounds"
printf "%-36s %8d %8d %8d\n" "cat QUELBX.DAT *.LOG" "$cat_min" "$cat_med" "$cat_max"
printf "%-36s %8d %8d %8d\n" "report movements (a year)" "$rep_min" "$rep_med" "$rep_max"
awk -v r="$rep_med" -v c="$cat_med" -v rl="$rep_min" -v cl="$cat_min" \
  'BEGIN { printf "ratio of the medians %.2fx, of the least %.2fx (goal: at most 1.50x)\n", r / c, rl / cl }'

peak() {  # peak resident set in MB of the report over the folder $1
  /usr/bin/time -f "%M" -o "$dir/rss" "$tool" --quiet --dir "$1" report movements "${year[@]}" \
    >/dev/null 2>&1 || true
  echo $(($(tail -1 "$dir/rss") / 1024))
}
"$build/bench/make_tool_fixture" "$dir/short/" "$items" 10
"$build/bench/make_tool_fixture" "$dir/long/" 1 2000000
printf "peak memory: %d MB (%d items x %d lines), %d MB (%d items x 10 lines), %d MB (1 log of 2,000,000 lines, %s)\n" \
  "$(peak "$dir/main")" "$items" "$lines" "$(peak "$dir/short")" "$items" "$(peak "$dir/long")" \
  "$(du -sh "$dir/long" | cut -f1)"
