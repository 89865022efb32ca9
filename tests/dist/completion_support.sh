# What both completion tests share: completing a command line through a completion function, and
# comparing what it offers. Sourced with the completion file and the name of its function:
#   source completion_support.sh <completion file> <function>
source "$1"
completion_function=$2
failed=0
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$completion_function" 2>/dev/null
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
