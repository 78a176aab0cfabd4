#!/usr/bin/env bash
# Builds the suite (Release) and starts Tresk in the current folder.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

bash "$source_dir/scripts/install-packages.sh"
(cd "$source_dir" && cmake --preset release >/dev/null &&
  cmake --build --preset release --parallel "$(nproc)" >/dev/null)
exec "$source_dir/build/release/bin/tresk" "$@"
