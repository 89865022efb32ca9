#!/usr/bin/env bash
# The bash completion of quelbrix: its options, folders after --dir (and --dir=), nothing after
# --help or --version, and no second --dir. Usage: quelbrix_completion_test.sh <completion file>
set -uo pipefail
source "$1"
failed=0
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quelbrix 2>/dev/null
  [ ${#COMPREPLY[@]} -gt 0 ] || return 0
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$want" ]; then
    echo "completing '$*': got '$got', want '$want'" >&2
    failed=1
  fi
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" && mkdir stock store && touch stock.csv QUELBX.DAT
expect "--dir --help --version " quelbrix ""
expect "--dir --help --version " quelbrix --
expect "--version " quelbrix --v
expect "stock store " quelbrix --dir ""
expect "stock " quelbrix --dir stoc
expect "stock store " quelbrix --dir = st
expect "--dir=stock --dir=store " quelbrix --dir=st
expect "--help --version " quelbrix --dir stock ""
expect "--help --version " quelbrix --dir=stock --
expect "" quelbrix --help ""
expect "" quelbrix --version --
expect "" quelbrix -h ""
exit $failed
