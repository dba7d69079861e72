#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lucimal in its data folder.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
cd "$build/data"
exec "$build/lucimal"
