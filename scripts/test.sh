#!/usr/bin/env bash
# Installs, builds and runs every test. Pass --sanitize to run them under ASan and UBSan, or --clang to build
# and run them with clang 14 (against the libstdc++ of g++ 12) in build-clang.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
type=Release
extra=()
case "${1:-}" in
  --sanitize) build=build-asan; type=Sanitize ;;
  --clang) build=build-clang; extra=(clang-14); export CC=clang-14 CXX=clang++-14 ;;
  "") ;;
  *) echo "usage: $0 [--sanitize | --clang]" >&2; exit 2 ;;
esac
bash scripts/setup.sh "${extra[@]}"
bash scripts/format-check.sh
bash scripts/layer-check.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
