#!/usr/bin/env bash
# Installs what is needed, builds and runs the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
build="${KOVRA_BUILD_DIR:-$top/build}"
exec "$build/main/kovra" "$@"
