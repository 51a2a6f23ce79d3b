#!/usr/bin/env bash
# Installs, builds and runs every test. Pass --sanitize to run them under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format-check.sh
bash scripts/layer-check.sh
build=build
type=Release
if [ "${1:-}" = "--sanitize" ]; then build=build-asan; type=Sanitize; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
