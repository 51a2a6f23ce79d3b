#!/usr/bin/env bash
# Installs, builds and runs the app on the bundled samples.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target orlind
./build/apps/orlind "$@"
