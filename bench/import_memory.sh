#!/usr/bin/env bash
# The peak memory (resident set) of `quelbrix-tool import` beside the size of the file it is
# given, for files that must be refused and one that is taken: 10 million short rows, 64 MB of
# rows, one field of 50 MB, a line of 50 MB of commas, and a list of 65,535 items. The goal:
# under 64 MB whatever the file. Needs GNU time (/usr/bin/time).
#
#   cmake --build build && bench/import_memory.sh build
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
dir=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/import-memory.XXXXXX")
trap 'rm -rf "$dir"' EXIT
tool="$build/quelbrix-tool"

awk 'BEGIN { print "description,quantity"; for (i = 0; i < 10000000; i++) print "a,1" }' \
  >"$dir/ten-million-rows.csv"
awk 'BEGIN { print "description,quantity"; for (i = 0; i < 1450000; i++)
  printf "Item number %d of a very long list,%d\n", i, i % 1000 }' >"$dir/64-mb-of-rows.csv"
{ echo "description,quantity"; dd if=/dev/zero bs=1M count=50 status=none | tr '\0' 'x'; echo ",1"; } \
  >"$dir/one-50-mb-field.csv"
{ echo "description,quantity"; dd if=/dev/zero bs=1M count=50 status=none | tr '\0' ','; echo; } \
  >"$dir/50-mb-of-commas.csv"
awk 'BEGIN { print "description,quantity"; for (i = 1; i <= 65535; i++)
  printf "Item number %d,%d\n", i, i % 32768 }' >"$dir/65535-items.csv"

printf "%-24s %10s %12s %6s   %s\n" file size "peak RSS" exit "first message"
for f in ten-million-rows 64-mb-of-rows one-50-mb-field 50-mb-of-commas 65535-items; do
  rm -rf "$dir/register" && mkdir "$dir/register"
  set +e
  /usr/bin/time -f "%M" -o "$dir/rss" "$tool" --quiet --dir "$dir/register" import "$dir/$f.csv" \
    >/dev/null 2>"$dir/err"
  code=$?
  set -e
  size=$(stat -c %s "$dir/$f.csv")
  printf "%-24s %7d MB %9d MB %6d   %s\n" "$f" $((size / 1000000)) $(($(tail -1 "$dir/rss") / 1024)) \
    "$code" "$(head -1 "$dir/err" | cut -c1-70)"
done
