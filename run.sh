#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tonalis for QN-4T.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
exec "$root/build/sk/source/tonalis" "$@"
