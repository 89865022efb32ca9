#!/usr/bin/env bash
# What the journal adds to a booking on the disk: the write and sync calls (write, pwrite64,
# fsync, fdatasync, counted by strace with each descriptor's path) of one In and of one count
# after OK, by the file they go to: the register, the item's log, the journal, the folder. The
# figures are the difference between 200 and 100 bookings, so the start, the register's making
# and the journal's first line (which creates it and syncs the folder once) do not count. Without
# the journal, a booking would make the calls of the other columns only.
#   bench/journal_syscalls.sh build/bench/booking_bench
set -euo pipefail
bench=${1:?usage: $0 path/to/booking_bench}
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 2; }
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
calls() {  # counts (0: Ins, 1: counts), bookings
  QB_BOOKING_ITEMS=10 QB_BOOKING_COUNTS=$1 QB_BOOKING_INS=$2 \
    strace -f -qq -y -e trace=write,pwrite64,fsync,fdatasync -o "$trace" "$bench"
  # "pid  fsync(5</var/tmp/x/QUELBX.JNL>) = 0": the call, and the kind of file it went to.
  sed -n 's/^[0-9]* *\([a-z0-9]*\)([0-9]*<\([^>]*\)>.*= [0-9].*$/\1 \2/p' "$trace" |
    awk '{
      call = ($1 == "write" || $1 == "pwrite64") ? "write" : "sync"
      kind = "folder/other"
      if ($2 ~ /QUELBX\.JNL$/) kind = "journal"
      if ($2 ~ /QUELBX\.DAT$/) kind = "register"
      if ($2 ~ /\.LOG$/) kind = "log"
      n[call " " kind]++
    } END { for (k in n) print k, n[k] }'
}
per_booking() {  # counts
  few=$(calls "$1" 100)
  many=$(calls "$1" 200)
  join -a1 -a2 -e0 -o0,1.2,2.2 <(echo "$few" | sed 's/ \([0-9]*\)$/_\1/;s/ /:/;s/_/ /' | sort) \
    <(echo "$many" | sed 's/ \([0-9]*\)$/_\1/;s/ /:/;s/_/ /' | sort) |
    awk '{ printf "  %-22s %5.2f per booking\n", $1, ($3 - $2) / 100 }'
}
echo "one In:"
per_booking 0
echo "one count:"
per_booking 1
