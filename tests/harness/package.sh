# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The Debian package a test installs or unpacks: the one LUCIMAL_DEB_DIR names (ctest's
# shared package build), else one built now into the test's own folder.
#
#   source "$LUCIMAL_SOURCE_DIR/tests/harness/package.sh"
#   deb=$(package_deb "$work") || fail "no package"

# package_deb WORK: prints the path of the single lucimal_*.deb; builds it into WORK/out when
# LUCIMAL_DEB_DIR is unset (the build's log, on failure, goes to standard error).
package_deb() {
    local work=$1 dir=${LUCIMAL_DEB_DIR:-}
    local source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
    if [[ -z $dir ]]; then
        dir="$work/out"
        "$source_dir/packaging/build-deb.sh" "$dir" >"$work/build-deb.log" 2>&1 || {
            tail -n 60 "$work/build-deb.log" >&2
            echo "the package does not build, or lintian rejects it" >&2
            return 1
        }
    fi
    local debs=("$dir"/lucimal_*.deb)
    if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
        echo "no single lucimal_*.deb in $dir" >&2
        return 1
    fi
    echo "${debs[0]}"
}
