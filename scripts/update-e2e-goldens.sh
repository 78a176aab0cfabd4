#!/usr/bin/env bash
# Rewrites every golden the tests compare with from what the code shows now:
#
#   tests/e2e/cases/*/expected/*.png  the end-to-end cases' pictures
#   tests/drivers/golden/*.png        the EGA driver's test pattern
#   tests/partlib/corpus/*.lib        the libraries the writer makes
#   tests/editing/goldens/*.png       every object kind drawn at every scale
#   tests/e2e/cases/*/Racod/DRAWING.LIB  the drawing tests' library
#
# A golden whose picture is unchanged keeps its bytes. Run it only after a
# deliberate change to what the programs show or write, then look at every
# changed file (git status, git diff --stat, open the pictures) before
# committing.
#
#   bash scripts/update-e2e-goldens.sh [build folder]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target e2e_case_tests driver_tests make_partlib_corpus \
  editing_tests library_command_tests tresk parsmith egadrv hercdrv att6300drv

export RACOD_UPDATE_GOLDENS=1
(cd "$build/tests/library_command" && ../../bin/library_command_tests --gtest_filter='EndToEndLibrary*')
(cd "$build/tests/editing" && ../../bin/editing_tests --gtest_filter='*ScenePicture*:*ESizeSheet*')
(cd "$build/tests/e2e" && ../../bin/e2e_case_tests)
(cd "$build/tests/drivers" && ../../bin/driver_tests --gtest_filter='EgaModule.TestPattern*')
"$build/bin/make_partlib_corpus" tests/partlib/corpus

git status --short tests/e2e/cases tests/drivers/golden tests/partlib/corpus tests/editing/goldens
