#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package for real: dpkg-buildpackage builds it and lintian accepts it
# (packaging/build-deb.sh), apt installs it, the program started by the desktop
# entry's command from / with an empty HOME runs the installed binary in
# /usr/share/lucimal, draws the display from the installed pictures and shows the
# statement as the teacher changed it in /etc/lucimal, impressions=oui in
# /etc/lucimal/lucimal.conf (or, unpacked with dpkg-deb -x, in the copy's own
# etc/lucimal) shows both print buttons and prints a graded report, a reinstall
# keeps both changes, and purging leaves nothing behind.
# All of it happens in a throwaway copy of the system (tests/harness/throwaway_root.sh):
# the machine's own packages never change, and its dpkg database never lists lucimal.
# Mounting that copy needs root, so this runs only as root (as in CI). With
# LUCIMAL_DEB_DIR set to a folder holding a built lucimal_*.deb, that one is tested.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}

if [[ $(id -u) != 0 ]]; then
    echo "skipped: not root"
    exit 0
fi

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

for cmd in apt-get dpkg dpkg-deb dpkg-query desktop-file-validate appstreamcli; do
    command -v "$cmd" >/dev/null || fail "$cmd is missing (install the packages of packaging/test-deps.txt)"
done

# Everything below runs in the throwaway copy; it goes away when this script ends.
if [[ -z ${LUCIMAL_THROWAWAY_ROOT:-} ]]; then
    exec "$source_dir/tests/harness/throwaway_root.sh" bash "$0" "$@"
fi

package_known() { dpkg-query -W -f='${db:Status-Status}' lucimal 2>/dev/null | grep -qv '^not-installed$'; }

# What the machine's own database, as it is outside the copy, says of lucimal: nothing, or
# a copy a teacher installed, and that never changes.
host_lucimal() {
    dpkg-query --admindir="$LUCIMAL_HOST_DPKG" -W -f='${Version} ${db:Status-Abbrev}' lucimal 2>/dev/null
}
host_before=$(host_lucimal)
host_untouched() {
    local now
    now=$(host_lucimal)
    [[ $now == "$host_before" ]] ||
        fail "the machine's own dpkg database changed during $1: lucimal was '$host_before', now '$now'"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-package.XXXXXX") || fail "no temporary folder"
chmod 0755 "$work"
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

apt_quiet() {
    DEBIAN_FRONTEND=noninteractive timeout 300 apt-get -o DPkg::Lock::Timeout=900 -y -q \
        --no-install-recommends "$@" >"$work/apt.log" 2>&1 || {
        tail -n 30 "$work/apt.log" >&2
        fail "apt-get $* failed"
    }
}

# --- build -------------------------------------------------------------------
# shellcheck source=SCRIPTDIR/../harness/package.sh
source "$source_dir/tests/harness/package.sh"
deb=$(package_deb "$work") || fail "no package to install"
dbgsym=("$(dirname "$deb")"/lucimal-dbgsym_*.deb)
[[ -f ${dbgsym[0]} ]] || fail "no lucimal-dbgsym package beside $deb"
# apt reads local packages as user _apt, who may not reach a private TMPDIR: give it a
# copy in the throwaway /var/tmp.
apt_dir=$(mktemp -d /var/tmp/lucimal-package.XXXXXX) && chmod 0755 "$apt_dir" ||
    fail "no folder for apt in /var/tmp"
cp "$deb" "$apt_dir/" && deb="$apt_dir/$(basename "$deb")"
chmod 0644 "$deb"

sizes=(16 22 24 32 48 64 128 256)
statements=(TRAV11.TXT TRAV12.TXT TRAV13.TXT TRAV1.TXT)
pictures=(0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP)
# Every file and link in its standard place, and nothing else.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH) || fail "dpkg-architecture gives no multiarch"
print_module=/usr/lib/$multiarch/lucimal/lucimal_print_support.so
expected="$work/expected.txt"
{
    printf '/usr/bin/%s\n' lucimal lucimal-launcher
    echo "$print_module"
    printf '/usr/share/lucimal/%s\n' "${pictures[@]}" "${statements[@]}" lucimal.conf
    printf '/usr/share/lucimal/shipped/%s\n' "${pictures[@]}" "${statements[@]}" lucimal.conf
    printf '/etc/lucimal/%s\n' "${statements[@]}" lucimal.conf
    for size in "${sizes[@]}"; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/fr.quorvin.lucimal.png"
    done
    echo /usr/share/applications/fr.quorvin.lucimal.desktop
    echo /usr/share/metainfo/fr.quorvin.lucimal.metainfo.xml
    printf '/usr/share/man/%s/lucimal-launcher.1.gz\n' man1 fr/man1
    printf '/usr/share/man/%s/lucimal.1.gz\n' man1 fr/man1
    printf '/usr/share/doc/lucimal/%s\n' changelog.gz copyright
    echo /usr/share/lintian/overrides/lucimal
} | sort >"$expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort >"$work/contents.txt"
diff -u "$expected" "$work/contents.txt" >&2 || fail "the package does not hold exactly the expected files"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# Computed by shlibdeps from the binary, plus what no library link reveals.
for wanted in libqt6widgets6 libqt6core6 libqt6printsupport6 libc6 fonts-liberation \
    qt6-translations-l10n; do
    [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done
[[ $(field Maintainer) == "Quorvin <paquets@quorvin.fr>" ]] || fail "maintainer is '$(field Maintainer)'"
[[ $(field Package) == lucimal ]] || fail "package name is '$(field Package)'"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null | sort >"$work/conffiles.txt"
printf '/etc/lucimal/%s\n' "${statements[@]}" lucimal.conf | sort | diff -u - "$work/conffiles.txt" >&2 ||
    fail "the statements and lucimal.conf are not the package's conffiles"

# --- the teacher's print setting ------------------------------------------------
# impressions=oui written into the installed /etc/lucimal/lucimal.conf shows both print
# buttons of the program started by the menu entry's command, and exercise 3 done wrong,
# printed from "Imprimer résultats" through a private cupsd, gives its graded report
# (tests/e2e/print_setting.sh). After the reinstall the file and the buttons are still there.
# print_setting_run DIR COMMAND...: that run, with COMMAND started in DIR.
print_setting_run() {
    local dir=$1
    shift
    (
        # shellcheck source=SCRIPTDIR/print_setting.sh
        source "$source_dir/tests/e2e/print_setting.sh"
        # shellcheck source=SCRIPTDIR/../harness/cups.sh
        source "$source_dir/tests/harness/cups.sh"
        harness_cleanup_on_exit # also stops cupsd
        t=$(harness_tmpdir)
        xserver_start || harness_fail "cannot start the X server"
        cups_start || harness_fail "cannot start the private cupsd"
        cups_add_pdf_queue lucimal-package || harness_fail "cannot add the cups-pdf queue"
        mkdir -m 0700 "$t/home"
        harness_spawn "$dir" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
            HOME="$t/home" "$@"
        app=$HARNESS_PID
        main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
        x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
        x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
        x_wait_painted "$main" 5 || true
        print_buttons_shown
        print_exercise3_done_wrong
        setting_quit
        ! grep -q lucimal.conf "$HARNESS_LOG" || { cat "$HARNESS_LOG" >&2; harness_fail "the program refused its lucimal.conf"; }
    ) || exit 1
}

# Unpacked without installing, on a machine with no /etc/lucimal: the copy reads the
# lucimal.conf unpacked beside its statements, found from its own place. (A machine that keeps
# an /etc/lucimal of its own has the copy obey that one instead.)
if [[ ! -e /etc/lucimal ]]; then
    unpacked=$work/unpacked
    dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x failed"
    sed -i 's/^impressions=non$/impressions=oui/' "$unpacked/etc/lucimal/lucimal.conf"
    print_setting_run / "$unpacked/usr/bin/lucimal-launcher"
fi

# --- install -----------------------------------------------------------------
# A copy of an earlier install visible in the throwaway root goes first (there only).
if package_known; then
    apt_quiet purge lucimal
fi
apt_quiet install "$deb"
[[ $(dpkg-query -W -f='${db:Status-Abbrev}' lucimal) == "ii " ]] || fail "the package is not fully installed"
host_untouched "the install"
while read -r path; do
    [[ -e $path ]] || fail "$path is missing after the install"
done <"$expected"
for name in "${statements[@]}"; do
    [[ $(readlink "/usr/share/lucimal/$name") == "/etc/lucimal/$name" ]] ||
        fail "/usr/share/lucimal/$name does not link to /etc/lucimal/$name"
done

# The installed menu entry and metainfo as software centres read them.
desktop-file-validate /usr/share/applications/fr.quorvin.lucimal.desktop >"$work/desktop.log" 2>&1
if (($? != 0)) || grep -qE ': (error|warning):' "$work/desktop.log"; then
    cat "$work/desktop.log" >&2
    fail "desktop-file-validate rejects the installed menu entry"
fi
appstreamcli validate --no-net --pedantic --strict /usr/share/metainfo/fr.quorvin.lucimal.metainfo.xml \
    >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli rejects the installed metainfo"
}

# A teacher's own version of exercise 2's statement: two short lines, so the text box shows
# text at its top and nothing below, where the shipped statement has several lines.
printf 'Enonce adapte par le professeur.\r\nDeux lignes seulement.\r\n' >/etc/lucimal/TRAV12.TXT
changed=$(md5sum </etc/lucimal/TRAV12.TXT)

# --- start from the menu entry -----------------------------------------------
entry=/usr/share/applications/fr.quorvin.lucimal.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ $(sed -n 's/^Path=//p' "$entry") == /usr/share/lucimal ]] || fail "Path= is not /usr/share/lucimal"
# The command as a menu runs it: words, without field codes (there are none).
read -ra command <<<"${exec_line//%[fFuUick]/}"
((${#command[@]})) || fail "the desktop entry has no Exec="

# A pupil's session from the menu: the X part runs in a subshell of its own, so that the
# harness's clean-up (the program, openbox, Xvfb) is over before the package is removed.
# Prints the statement's text box as a picture into $1.
run_from_menu() {
    local statement_shot=$1
    (
        # shellcheck source=SCRIPTDIR/../harness/xserver.sh
        source "$source_dir/tests/harness/xserver.sh"
        harness_cleanup_on_exit
        xserver_start || harness_fail "cannot start the X server"

        home="$work/home"
        rm -rf "$home" && mkdir -m 0700 "$home"
        # From /, as a menu whose working folder is anywhere: the launcher must leave it.
        harness_spawn / env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
            HOME="$home" "${command[@]}"
        app=$HARNESS_PID

        main=$(x_wait_window LUCIMAL 20) || harness_fail "the window LUCIMAL did not appear"
        pid=$(xprop -id "$main" -notype _NET_WM_PID | grep -o '[0-9]*$')
        [[ -n $pid ]] || harness_fail "LUCIMAL names no process"
        [[ $(readlink "/proc/$pid/exe") == /usr/bin/lucimal ]] ||
            harness_fail "LUCIMAL runs $(readlink "/proc/$pid/exe"), not /usr/bin/lucimal"
        [[ $(readlink "/proc/$pid/cwd") == /usr/share/lucimal ]] ||
            harness_fail "the program runs in $(readlink "/proc/$pid/cwd"), not /usr/share/lucimal"
        # Qt's print support waits for a first print.
        ! grep -q -e libQt6PrintSupport -e lucimal_print_support "/proc/$pid/maps" ||
            harness_fail "the installed program loads Qt's print support at start-up"

        # Menus and task bars match the window to its entry by its class.
        wm_class=$(xprop -id "$main" -notype WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
        [[ $wm_class == "$(sed -n 's/^StartupWMClass=//p' "$entry")" ]] ||
            harness_fail "the window's class '$wm_class' is not the entry's StartupWMClass"
        x_wait_active "$main" 5 || x_focus "$main" || harness_fail "LUCIMAL does not get the focus"
        x_wait_maximised "$main" 5 || harness_fail "LUCIMAL is not maximised"
        x_wait_painted "$main" 5 || true

        # "Comment éclairer ?" opens the lesson, which shows the display all unlit: the
        # installed pictures, drawn unscaled where the display's segments are. The window
        # manager's button binding swallows clicks made through XTEST, so the click is sent
        # to the window itself.
        xdotool mousemove --sync --window "$main" 92 157 && xdotool click --window "$main" 1
        display=$(x_wait_window Afficheur 10) || harness_fail "the lesson did not show the display"
        shot=$(harness_tmpdir)/display.png
        # The horizontal bars cover the ends of the vertical ones: compare the upper right
        # bar between the top and middle bars only.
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
        (($(x_windows_titled LUCIMAL) == 1)) || harness_fail "an error box is open besides the main window"
        # "&Fermer" (288, 64, 153 x 65 in the lesson) closes the lesson and hides the display.
        lesson=$(x_wait_window "Agir sur les segments" 5) || harness_fail "the lesson did not open"
        x_click_at "$lesson" 364 96
        x_wait_gone "$lesson" 5 || harness_fail "Fermer did not close the lesson"
        x_wait_gone "$display" 5 || harness_fail "closing the lesson did not hide the display"

        # The statement is read through the link to /etc/lucimal.
        x_focus "$main" || harness_fail "cannot bring LUCIMAL back to the front"
        x_wait_active "$main" 5 || harness_fail "LUCIMAL does not get the focus back"
        x_open_statement_of_exercise_2 "$main"
        prog=$X_PROG statement=$X_STATEMENT
        x_wait_painted "$statement" 5 || true
        x_screenshot "$statement_shot" "$statement" || harness_fail "cannot take the statement's picture"
        x_key alt+f
        x_wait_gone "$statement" 5 || harness_fail "Alt+F did not close the statement"
        x_key alt+f
        x_wait_gone "$prog" 5 || harness_fail "Alt+F did not close the cycle programmer"

        x_focus "$main" || harness_fail "cannot bring LUCIMAL back to the front"
        x_wait_active "$main" 5 || harness_fail "LUCIMAL does not get the focus back"
        x_key alt+q
        x_wait_exit "$app" 10
        status=$?
        ((status == 124)) && harness_fail "Alt+Q did not end the installed program"
        ((status == 0)) || harness_fail "the installed program ended with status $status"
        leftovers=$(find "$home" -mindepth 1 | head -n 5)
        [[ -z $leftovers ]] || harness_fail "the program wrote in HOME: $leftovers"
    ) || exit 1
}

# Colours in a band of the statement's text box: 1 where it is blank.
band_colours() { convert "$1" -crop "$2" +repage -format %k info: 2>/dev/null; }
shows_changed_statement() {
    (($(band_colours "$1" 300x30+8+8) > 2)) || fail "$2: the statement shows no text at its top"
    (($(band_colours "$1" 300x60+8+80) == 1)) ||
        fail "$2: the statement shows more than the teacher's two lines"
}

run_from_menu "$work/statement-1.png"
shows_changed_statement "$work/statement-1.png" "after the change"

grep -qx 'impressions=non' /etc/lucimal/lucimal.conf || fail "the installed lucimal.conf does not say impressions=non"
sed -i 's/^impressions=non$/impressions=oui/' /etc/lucimal/lucimal.conf
setting=$(md5sum </etc/lucimal/lucimal.conf)
print_setting_run / "${command[@]}"

# --- reinstall: the teacher's statement stays ----------------------------------
apt_quiet install --reinstall "$deb"
[[ $(md5sum </etc/lucimal/lucimal.conf) == "$setting" ]] || fail "the reinstall replaced the changed lucimal.conf"
print_setting_run / "${command[@]}"
[[ $(md5sum </etc/lucimal/TRAV12.TXT) == "$changed" ]] || fail "the reinstall replaced the changed statement"
[[ -L /usr/share/lucimal/TRAV12.TXT ]] || fail "the reinstall lost the link to the statement"
run_from_menu "$work/statement-2.png"
shows_changed_statement "$work/statement-2.png" "after the reinstall"

# --- purge -------------------------------------------------------------------
apt_quiet purge lucimal
status=$(dpkg-query -W -f='${db:Status-Status}' lucimal 2>/dev/null) || status=not-installed
[[ $status == not-installed ]] || fail "after the purge the package is still '$status'"
host_untouched "the purge"
while read -r path; do
    [[ ! -e $path && ! -L $path ]] || fail "$path is still there after the purge"
done <"$expected"
for dir in /usr/share/lucimal /etc/lucimal /usr/share/doc/lucimal; do
    [[ ! -e $dir ]] || fail "$dir is still there after the purge"
done

echo "PASS: package"
