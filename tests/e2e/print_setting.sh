# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the tests of the teacher's print setting share: the program installed under a
# private prefix (a copy with no /etc/lucimal, which reads PREFIX/etc/lucimal/lucimal.conf),
# started from its data folder in a private X server, and the places of the two print
# buttons.
#
#   source "$(dirname "$0")/print_setting.sh"
#   setting_begin                  # X server, cleanup trap, $t, $prefix, $conf
#   setting_start_program [DIR]    # $app, $main (maximised, focused, painted)
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"

# "Impressions" in the main menu, "Imprimer résultats" in the cycle programmer (client
# pixels: left top width height).
impressions=(209 400 191 65)
imprimer_resultats=(216 447 161 35)

setting_begin() {
    [[ -x $build_dir/lucimal ]] || { echo "FAIL: $build_dir/lucimal not built" >&2; exit 1; }
    harness_cleanup_on_exit
    t=$(harness_tmpdir)
    prefix=$t/prefix
    timeout 120 cmake --install "$build_dir" --prefix "$prefix" >"$t/install.log" 2>&1 || {
        tail -n 20 "$t/install.log" >&2
        harness_fail "cmake --install failed"
    }
    conf=$prefix/etc/lucimal/lucimal.conf
    [[ -f $conf ]] || harness_fail "the install has no etc/lucimal/lucimal.conf"
    grep -qx 'impressions=non' "$conf" || harness_fail "the shipped lucimal.conf does not say impressions=non"
    xserver_start || harness_fail "cannot start the X server"
}

# setting_start_program [DIR]: starts the installed program in DIR (its data folder by
# default) and waits for the main menu; sets $app and $main.
setting_start_program() {
    harness_spawn "${1:-$prefix/share/lucimal}" "$prefix/bin/lucimal"
    app=$HARNESS_PID
    main=$(x_wait_window LUCIMAL 20) || harness_fail "the main menu LUCIMAL did not appear"
    x_wait_maximised "$main" 5 || harness_fail "the main menu is not maximised"
    x_wait_active "$main" 5 || x_focus "$main" || harness_fail "the main menu does not get the focus"
    x_wait_painted "$main" 5 || true
}

# setting_quit: Alt+Q from the main menu, exit status 0.
setting_quit() {
    x_focus "$main" || true
    x_key alt+q
    x_wait_exit "$app" 5
    local status=$?
    ((status == 0)) || harness_fail "the program ended with status $status"
}

# area_is_ground SHOT LEFT TOP WIDTH HEIGHT COLOUR: every pixel of the area is COLOUR
# ("R G B"): no button is drawn there.
area_is_ground() {
    local colours
    colours=$(convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -depth 8 -unique-colors txt:- \
        2>/dev/null | grep -v '^#' | grep -o '([0-9]*,[0-9]*,[0-9]*)' | tr -d '()' | tr ',' ' ')
    [[ $colours == "$6" ]]
}
