#!/usr/bin/env bash
# Builds the suite in Release and in ASan+UBSan and runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh
jobs=$(nproc)

for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
done

status=0
ctest --preset release --parallel "$jobs" || status=1
ctest --preset asan --parallel "$jobs" || status=1
exit $status
