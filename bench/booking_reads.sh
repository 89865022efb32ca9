#!/usr/bin/env bash
# The bytes that one In after OK reads (read and pread, counted by strace), on a register of 10
# and of 65,535 items, without and with the full look for a removal left part way: the difference
# between 200 and 100 Ins, so that the start and the register's making do not count.
#   bench/booking_reads.sh build/bench/booking_bench
set -euo pipefail
bench=${1:?usage: $0 path/to/booking_bench}
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 2; }
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
bytes() {  # items, full look, Ins
  QB_BOOKING_ITEMS=$1 QB_BOOKING_FULL_LOOK=$2 QB_BOOKING_INS=$3 \
    strace -f -qq -e trace=read,pread64 -o "$trace" "$bench"
  sed -n 's/.*= \([0-9][0-9]*\)$/\1/p' "$trace" | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
for look in 0 1; do
  for items in 10 65535; do
    few=$(bytes "$items" "$look" 100)
    many=$(bytes "$items" "$look" 200)
    echo "items $items, full look $look: $(( (many - few) / 100 )) bytes read per In"
  done
done
