#!/usr/bin/env bash
# The Debian package for real: cpack builds it, dpkg installs it, the program
# started by the desktop entry's command from an unrelated folder runs the
# installed binary in /usr/share/lucimal and draws the display from the
# installed pictures, and dpkg removes every file again.
# Installing touches the machine, so this runs only as root (as in CI).
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
export LUCIMAL_BUILD_DIR=$build_dir

if [[ $(id -u) != 0 ]]; then
    echo "skipped: not root"
    exit 0
fi

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

for cmd in cpack dpkg dpkg-deb dpkg-query; do
    command -v "$cmd" >/dev/null || fail "$cmd is missing (install the packages of packaging/build-deps.txt)"
done
[[ -f $build_dir/CPackConfig.cmake ]] || fail "$build_dir is not configured"
[[ -x $build_dir/lucimal ]] || fail "$build_dir/lucimal not built"

package_known() { dpkg-query -W lucimal >/dev/null 2>&1; }

# Never replace or remove a copy that someone installed on this machine.
package_known && fail "a lucimal package is already on this machine; remove it first (dpkg -r lucimal)"

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-package.XXXXXX") || fail "no temporary folder"
installed=0
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if ((installed)) && package_known; then
        DEBIAN_FRONTEND=noninteractive timeout 120 dpkg -r lucimal >/dev/null 2>&1 ||
            echo "warning: could not remove the lucimal package" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# --- build -------------------------------------------------------------------
timeout 300 cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    tail -n 30 "$work/cpack.log" >&2
    fail "cpack could not build the package"
}
debs=("$work"/out/lucimal_*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    fail "cpack made no single lucimal_*.deb in $work/out"
fi
deb=${debs[0]}

# Every file in its standard place, and nothing else.
expected="$work/expected.txt"
{
    printf '/usr/bin/%s\n' lucimal lucimal-launcher
    printf '/usr/share/lucimal/%s\n' 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP \
        TRAV11.TXT TRAV12.TXT TRAV13.TXT TRAV1.TXT
    printf '/usr/share/icons/hicolor/%s/apps/fr.quorvin.Lucimal.png\n' 32x32 256x256
    echo /usr/share/applications/fr.quorvin.Lucimal.desktop
    echo /usr/share/metainfo/fr.quorvin.Lucimal.metainfo.xml
} | sort >"$expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort >"$work/contents.txt"
diff -u "$expected" "$work/contents.txt" >&2 || fail "the package does not hold exactly the expected files"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# Computed by shlibdeps from the binary, plus what no library link reveals.
for wanted in libqt6widgets6 libqt6core6 libc6 fonts-liberation qt6-translations-l10n; do
    [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done
[[ $(field Maintainer) == Quorvin ]] || fail "maintainer is '$(field Maintainer)'"
[[ $(field Package) == lucimal ]] || fail "package name is '$(field Package)'"

# --- install -----------------------------------------------------------------
installed=1
DEBIAN_FRONTEND=noninteractive timeout 120 dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1 || {
    cat "$work/dpkg-i.log" >&2
    fail "dpkg -i failed"
}
[[ $(dpkg-query -W -f='${db:Status-Abbrev}' lucimal) == "ii " ]] || fail "the package is not fully installed"
while read -r path; do
    [[ -f $path ]] || fail "$path is missing after dpkg -i"
done <"$expected"
# The files the program reads are the build's own, byte for byte.
for name in 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP TRAV11.TXT TRAV12.TXT TRAV13.TXT TRAV1.TXT; do
    cmp -s "$build_dir/data/$name" "/usr/share/lucimal/$name" || fail "/usr/share/lucimal/$name differs from the build's"
done

# --- start from the menu entry -----------------------------------------------
entry=/usr/share/applications/fr.quorvin.Lucimal.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
[[ $path_line == /usr/share/lucimal ]] || fail "Path= is '$path_line'"
# The command as a menu runs it: words, without field codes (there are none).
read -ra command <<<"${exec_line//%[fFuUick]/}"
((${#command[@]})) || fail "the desktop entry has no Exec="

# The X part runs in a subshell of its own, so that the harness's clean-up
# (the program, openbox, Xvfb) is over before the package is removed.
(
    # shellcheck source=SCRIPTDIR/../harness/xserver.sh
    source "$source_dir/tests/harness/xserver.sh"
    harness_cleanup_on_exit
    xserver_start || harness_fail "cannot start the X server"

    # An empty folder, as the menu's own working folder: the launcher must leave it.
    elsewhere=$(harness_tmpdir)/elsewhere
    mkdir -p "$elsewhere"
    harness_spawn "$elsewhere" "${command[@]}"
    app=$HARNESS_PID

    main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
    pid=$(xprop -id "$main" -notype _NET_WM_PID | grep -o '[0-9]*$')
    [[ -n $pid ]] || harness_fail "LUCIMAL names no process"
    [[ $(readlink "/proc/$pid/exe") == /usr/bin/lucimal ]] ||
        harness_fail "LUCIMAL runs $(readlink "/proc/$pid/exe"), not /usr/bin/lucimal"
    [[ $(readlink "/proc/$pid/cwd") == /usr/share/lucimal ]] ||
        harness_fail "the program runs in $(readlink "/proc/$pid/cwd"), not /usr/share/lucimal"

    # "Comment éclairer ?" opens the lesson, which shows the display all unlit:
    # the installed pictures, drawn unscaled where the display's segments are.
    x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
    deadline=$((SECONDS + 5))
    until [[ $(x_window_state "$main") == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]; do
        ((SECONDS < deadline)) || harness_fail "LUCIMAL is not maximised"
        sleep 0.1
    done
    x_wait_painted "$main" 5 || true
    # The window manager's button binding swallows clicks made through XTEST,
    # so the click is sent to the window itself.
    xdotool mousemove --sync --window "$main" 92 157 && xdotool click --window "$main" 1
    display=$(x_wait_window Afficheur 10) || harness_fail "the lesson did not show the display"
    shot=$(harness_tmpdir)/display.png
    # The horizontal bars cover the ends of the vertical ones: compare the
    # upper right bar between the top and middle bars only.
    upright=$(harness_tmpdir)/upright.png
    convert /usr/share/lucimal/0v.BMP -crop 20x80+0+8 +repage "$upright" ||
        harness_fail "cannot cut the vertical bar's picture"
    shows_pictures() {
        x_region_matches "$shot" 66 54 /usr/share/lucimal/0.BMP &&
            x_region_matches "$shot" 151 72 "$upright" &&
            x_region_matches "$shot" 193 260 /usr/share/lucimal/vir0.BMP
    }
    deadline=$((SECONDS + 10))
    while :; do
        x_wait_painted "$display" 5 || true
        x_screenshot "$shot" "$display" || harness_fail "cannot take the display's picture"
        shows_pictures 2>/dev/null && break
        ((SECONDS < deadline)) || {
            shows_pictures
            harness_fail "the display does not show the installed pictures"
        }
        sleep 0.2
    done
    # A picture that failed to load would have left an error box, also titled LUCIMAL.
    titled_lucimal=0
    for id in $(xprop -root -notype _NET_CLIENT_LIST | grep -o '0x[0-9a-fA-F]*'); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == LUCIMAL ]] && titled_lucimal=$((titled_lucimal + 1))
    done
    ((titled_lucimal == 1)) || harness_fail "an error box is open besides the main window"

    x_focus "$main" || harness_fail "cannot bring LUCIMAL back to the front"
    x_wait_active "$main" 5 || harness_fail "LUCIMAL does not get the focus back"
    x_key alt+q
    x_wait_exit "$app" 10
    status=$?
    ((status == 124)) && harness_fail "Alt+Q did not end the installed program"
    ((status == 0)) || harness_fail "the installed program ended with status $status"
) || exit 1

# --- remove ------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive timeout 120 dpkg -r lucimal >"$work/dpkg-r.log" 2>&1 || {
    cat "$work/dpkg-r.log" >&2
    fail "dpkg -r failed"
}
installed=0
status=$(dpkg-query -W -f='${db:Status-Status}' lucimal 2>/dev/null) || status=not-installed
[[ $status == not-installed ]] || fail "after dpkg -r the package is still '$status'"
while read -r path; do
    [[ ! -e $path ]] || fail "$path is still there after dpkg -r"
done <"$expected"
[[ ! -e /usr/share/lucimal ]] || fail "/usr/share/lucimal is still there after dpkg -r"

echo "PASS: package"
