#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a private prefix: every file in its standard place,
# the desktop entry and the AppStream metainfo accepted by their validators
# (offline), the icons at their sizes, the launcher starting the program
# in the data folder whatever folder it is started from (in the statements
# shipped beside it once the prefix's settings folder is gone) and passing
# its options on, and the print module found by a program in the installed
# bin folder.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

for cmd in desktop-file-validate appstreamcli identify; do
    command -v "$cmd" >/dev/null || fail "$cmd is missing (install the packages of packaging/test-deps.txt)"
done
[[ -x $build_dir/lucimal ]] || fail "$build_dir/lucimal not built"
probe=$build_dir/tests/test_print_module
[[ -x $probe ]] || fail "$probe not built"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
[[ -n $libdir ]] || fail "no CMAKE_INSTALL_LIBDIR in $build_dir/CMakeCache.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/lucimal-install.XXXXXX") || fail "no temporary folder"
app=""
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [[ -n $app ]]; then
        kill -TERM "$app" 2>/dev/null
        wait "$app" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# A prefix with a blank in it, as a teacher's own folder may have.
prefix="$work/class room"
timeout 120 cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    tail -n 20 "$work/install.log" >&2
    fail "cmake --install failed"
}

sizes=(16 22 24 32 48 64 128 256)
statements=(TRAV11.TXT TRAV12.TXT TRAV13.TXT TRAV1.TXT)
expected="$work/expected.txt"
{
    printf 'bin/%s\n' lucimal lucimal-launcher
    echo "$libdir/lucimal/lucimal_print_support.so"
    printf 'share/lucimal/%s\n' 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP
    printf 'etc/lucimal/%s\n' "${statements[@]}" lucimal.conf
    printf 'share/lucimal/shipped/%s\n' "${statements[@]}" lucimal.conf
    for size in "${sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/fr.quorvin.lucimal.png"
    done
    echo share/applications/fr.quorvin.lucimal.desktop
    echo share/metainfo/fr.quorvin.lucimal.metainfo.xml
    printf 'share/man/%s/%s\n' man1 lucimal.1 man1 lucimal-launcher.1 fr/man1 lucimal.1 fr/man1 lucimal-launcher.1
} | sort >"$expected"
(cd "$prefix" && find . -type f -printf '%P\n' | sort) >"$work/installed.txt"
diff -u "$expected" "$work/installed.txt" >&2 || fail "the install does not hold exactly the expected files"
[[ -x $prefix/bin/lucimal-launcher ]] || fail "the launcher is not executable"
# The statements live with the settings; the data folder the program runs in links to them.
# shipped/ holds them as built, and links to the pictures.
for name in "${statements[@]}" lucimal.conf; do
    [[ $(readlink "$prefix/share/lucimal/$name") == "$prefix/etc/lucimal/$name" ]] ||
        fail "share/lucimal/$name does not link to etc/lucimal/$name"
    cmp -s "$build_dir/data/$name" "$prefix/share/lucimal/$name" || fail "share/lucimal/$name differs from the build's"
    cmp -s "$build_dir/data/$name" "$prefix/share/lucimal/shipped/$name" ||
        fail "share/lucimal/shipped/$name differs from the build's"
done
for name in 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP; do
    [[ $(readlink "$prefix/share/lucimal/shipped/$name") == "../$name" ]] ||
        fail "share/lucimal/shipped/$name does not link to ../$name"
done

for size in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/fr.quorvin.lucimal.png"
    [[ $(identify -format '%w %h' "$icon") == "$size $size" ]] ||
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done

# --- validators --------------------------------------------------------------
entry="$prefix/share/applications/fr.quorvin.lucimal.desktop"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1
status=$?
cat "$work/desktop.log"
# Hints count too: one of them is for two main categories, which some menus show twice.
if ((status != 0)) || grep -qE ': (error|warning|hint):' "$work/desktop.log"; then
    fail "desktop-file-validate rejects the desktop entry"
fi

# --strict fails on any remark, --pedantic shows every remark; validate-tree also checks
# that the metainfo's launchable names an installed desktop entry.
appstreamcli validate --no-net --pedantic --strict "$prefix/share/metainfo/fr.quorvin.lucimal.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli rejects the installed tree"

# The entry names the installed launcher and data folder of this prefix; the
# blank makes the launcher's path one quoted argument.
[[ $(sed -n 's/^Exec=//p' "$entry") == "\"$prefix/bin/lucimal-launcher\"" ]] ||
    fail "Exec= is '$(sed -n 's/^Exec=//p' "$entry")'"
[[ $(sed -n 's/^Path=//p' "$entry") == "$prefix/share/lucimal" ]] ||
    fail "Path= is '$(sed -n 's/^Path=//p' "$entry")'"

# --- launcher ----------------------------------------------------------------
# Started from an unrelated folder, as a menu that ignores Path= would; the
# program replaces the script, so the same process ends up running lucimal.
mkdir "$work/elsewhere"
runtime="$work/runtime"
mkdir -m 0700 "$runtime"
# launcher_folder: starts the launcher, sets cwd to the folder the program runs in, ends it.
launcher_folder() {
    (cd "$work/elsewhere" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
        "$prefix/bin/lucimal-launcher" </dev/null >"$work/launcher.log" 2>&1) &
    app=$!
    local deadline=$((SECONDS + 10))
    until [[ $(readlink "/proc/$app/exe" 2>/dev/null) == "$prefix/bin/lucimal" ]]; do
        kill -0 "$app" 2>/dev/null || {
            cat "$work/launcher.log" >&2
            fail "the launcher ended without starting the program"
        }
        ((SECONDS < deadline)) || fail "the launcher did not start $prefix/bin/lucimal within 10 s"
        sleep 0.05
    done
    cwd=$(readlink "/proc/$app/cwd")
    kill -TERM "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
}
launcher_folder
[[ $cwd == "$prefix/share/lucimal" ]] || fail "the program runs in '$cwd', not in its data folder"
# A copy of the tree without its settings folder, as a moved one: the statements shipped.
mv "$prefix/etc/lucimal" "$work/settings"
launcher_folder
mv "$work/settings" "$prefix/etc/lucimal"
[[ $cwd == "$prefix/share/lucimal/shipped" ]] ||
    fail "without etc/lucimal the program runs in '$cwd', not among the shipped statements"
# Options go through to the program, which answers without a display.
version=$(env -u DISPLAY "$prefix/bin/lucimal-launcher" --version 2>&1)
[[ $version == "lucimal 3.0" ]] || fail "lucimal-launcher --version printed '$version'"
status=0
env -u DISPLAY "$prefix/bin/lucimal-launcher" --frobnicate 2>/dev/null || status=$?
((status == 2)) || fail "lucimal-launcher --frobnicate ended with status $status, not 2"

# --- print module ------------------------------------------------------------
# The module is found from the executable's own place in the moved tree: a print test run
# from the installed bin folder loads it, opens Qt's print dialog, and reports the missing
# printer of a print system that is not there.
cp "$probe" "$prefix/bin/"
mkdir "$work/noconf"
print_out=$(cd "$work/elsewhere" && env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
    CUPS_SERVER="$work/nobody.sock" CUPS_SERVERROOT="$work/noconf" PRINTER= LPDEST= \
    timeout 60 "$prefix/bin/test_print_module" --print-from-the-menu 2>"$work/print.log")
expected_print="imprimer: Aucune imprimante par défaut sélectionnée. open=1
configurer:  dialog=1 open=1
loaded=1"
[[ $print_out == "$expected_print" ]] || {
    cat "$work/print.log" >&2
    fail "printing from the installed tree gave: $print_out"
}

echo "PASS: install"
