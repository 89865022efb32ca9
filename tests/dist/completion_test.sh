#!/usr/bin/env bash
# The bash completion of quelbrix-tool: commands, each command's options, folders after --dir
# and CSV files after import. Usage: completion_test.sh <completion file>
set -uo pipefail
source "$1"
failed=0
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quelbrix_tool 2>/dev/null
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
cd "$dir" && mkdir stock && touch items.csv OLD.CSV notes.txt
expect "check export help import journal list reorder " quelbrix-tool ""
expect "export " quelbrix-tool ex
expect "--dir --help --quiet --repair --version " quelbrix-tool check --
expect "--dir --help --json --movements --quiet --version " quelbrix-tool export --json --
expect "--dir --help --quiet --version " quelbrix-tool list --
expect "--dir --from --help --item --quiet --to --version " quelbrix-tool journal --
expect "--dir --help --quiet --version " quelbrix-tool --
expect "stock " quelbrix-tool --dir ""
expect "check " quelbrix-tool --dir stock ch
expect "OLD.CSV items.csv stock " quelbrix-tool import ""
expect "" quelbrix-tool list ""
expect "--dir --help --json --quiet --version " quelbrix-tool reorder --
exit $failed
