#!/bin/bash
# Rewrites the list of the starter library's parts in README.md from the
# built library's directory listing (racodlib dir), between the marker
# lines. Run after changing data/parts and building:
#   bash scripts/update-starter-parts-list.sh [build/release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
listing=$("$build/bin/racodlib" dir "$build/bin/Racod/STARTER.LIB" | tr -d '\r' | sed 's/ *$//')
awk -v listing="$listing" '
  /^<!-- starter parts begin -->$/ { print; print "```"; print listing; print "```"; skip = 1; next }
  /^<!-- starter parts end -->$/ { skip = 0 }
  !skip { print }
' "$root/README.md" > "$root/README.md.new"
mv "$root/README.md.new" "$root/README.md"
