#!/usr/bin/env bash
# Installs what is missing, builds the program alone, and starts Tonalis for QN-4T.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" tonalis
exec "$root/build/sk/source/tonalis" "$@"
