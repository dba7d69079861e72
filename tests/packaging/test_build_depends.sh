#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./run.sh installs (packaging/build-deps.txt) and what the Debian package is built and
# run with (debian/control) name the same packages: a library added to one list only would
# break either the first run on a fresh machine or the package build.
set -uo pipefail

source_dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

names_in_list() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e 's/[[:space:]]//g' "$1" | sort -u; }
# A control field's package names, without versions, alternatives' extras or substitutions.
names_in_field() {
    awk -v field="$1" '
        $0 ~ "^" field ":" { on = 1; sub("^" field ":", ""); print; next }
        on && /^[ \t]/ { print; next }
        { on = 0 }' "$source_dir/debian/control" |
        tr ',' '\n' | sed -e 's/|.*//' -e 's/([^)]*)//g' -e 's/[[:space:]]//g' |
        grep -v -e '^$' -e '^\${' -e '^debhelper-compat$' | sort -u
}

listed=$(names_in_list "$source_dir/packaging/build-deps.txt")
# build-essential is what every Debian build assumes; Build-Depends never names it.
wanted=$( (names_in_field Build-Depends; names_in_field Depends; echo build-essential) | sort -u)
if [[ $listed != "$wanted" ]]; then
    echo "FAIL: packaging/build-deps.txt and debian/control disagree:" >&2
    diff <(echo "$listed") <(echo "$wanted") | sed -n 's/^< /  only in build-deps.txt: /p; s/^> /  only in debian\/control: /p' >&2
    exit 1
fi
echo "PASS: build-deps.txt and debian/control name the same packages"
