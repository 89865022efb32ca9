#!/usr/bin/env bash
# Builds Quelbrix and either starts it or runs every test.
#   tools/build.sh run    build build/quelbrix and start it
#   tools/build.sh test   build everything and run all tests (CTest)
# Missing Debian packages are installed first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
packages=(g++ cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev tmux locales)
fi

tools/install_packages.sh "${packages[@]}"

build=${QB_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${QB_BUILD_TYPE:-RelWithDebInfo} \
  -DQB_TESTS=$([ "$mode" = test ] && echo ON || echo OFF) ${QB_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"

case "$mode" in
  run) exec "$build/quelbrix" ;;
  test) ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ${QB_CTEST_ARGS:-} ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
