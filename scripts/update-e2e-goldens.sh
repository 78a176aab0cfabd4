#!/usr/bin/env bash
# Rewrites the end-to-end goldens (tests/e2e/golden/*.png) from what the
# programs show now. Run it only after a deliberate change to the screen, and
# look at every changed picture (git diff --stat tests/e2e/golden, then open
# them) before committing.
#
#   bash scripts/update-e2e-goldens.sh [build folder]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target e2e_tests tresk parsmith egadrv
RACOD_UPDATE_GOLDENS=1 "$build/bin/e2e_tests" --gtest_filter='KeyScripts.*'
git status --short tests/e2e/golden
