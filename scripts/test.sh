#!/usr/bin/env bash
# Builds the game and runs every test suite. SELVIRA_SANITIZE=1 builds with ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SELVIRA_BUILD_DIR:-build}
sanitize=OFF
if [ "${SELVIRA_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  build=${SELVIRA_BUILD_DIR:-build-asan}
  # The asset generator meets fontconfig, whose caches LeakSanitizer reports.
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVIRA_SANITIZE=$sanitize
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE "soak|e2e|install" "$@"
