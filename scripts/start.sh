#!/usr/bin/env bash
# Installs what is needed, builds and starts the configurator.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/cfq4410 "$@"
