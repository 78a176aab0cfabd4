#!/usr/bin/env bash
# Builds the suite in Release and in ASan+UBSan and runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh
jobs=$(nproc)

# Rebuilds reuse earlier compilations when ccache is there.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

for preset in release asan; do
  cmake --preset "$preset" "${launcher[@]}" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
done

status=0
ctest --preset release --parallel "$jobs" || status=1
ctest --preset asan --parallel "$jobs" || status=1
exit $status
