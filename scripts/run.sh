#!/usr/bin/env bash
# Builds the game and starts it from its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target selvira game_data
cd build/game && exec ./selvira
