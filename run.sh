#!/usr/bin/env bash
# Installs what building and running Lucimal needs, builds the program alone, and starts it
# in its data folder.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages build-deps.txt
configure_and_build lucimal
echo "Starting $build/lucimal in $build/data"
cd "$build/data"
exec "$build/lucimal"
