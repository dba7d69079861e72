#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running Lucimal needs, builds the program alone, and starts it
# in its data folder.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages build-deps.txt
configure_and_build lucimal
echo "Starting $build/lucimal in $build/data"
cd "$build/data"
exec "$build/lucimal"
