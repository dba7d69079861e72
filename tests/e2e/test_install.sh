#!/usr/bin/env bash
# cmake --install into a private prefix: every file in its standard place,
# the desktop entry and the AppStream metainfo accepted by their validators
# (offline), the icons at their sizes, and the launcher starting the program
# in the data folder whatever folder it is started from.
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
    printf 'share/lucimal/%s\n' 0.BMP 1.BMP 0v.BMP 1v.BMP vir0.BMP vir1.BMP
    printf 'etc/lucimal/%s\n' "${statements[@]}"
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
for name in "${statements[@]}"; do
    [[ $(readlink "$prefix/share/lucimal/$name") == "$prefix/etc/lucimal/$name" ]] ||
        fail "share/lucimal/$name does not link to etc/lucimal/$name"
    cmp -s "$build_dir/data/$name" "$prefix/share/lucimal/$name" || fail "share/lucimal/$name differs from the build's"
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
# Hints are advice (two main categories are wanted); errors and warnings are not.
if ((status != 0)) || grep -qE ': (error|warning):' "$work/desktop.log"; then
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
(cd "$work/elsewhere" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
    "$prefix/bin/lucimal-launcher" </dev/null >"$work/launcher.log" 2>&1) &
app=$!
deadline=$((SECONDS + 10))
until [[ $(readlink "/proc/$app/exe" 2>/dev/null) == "$prefix/bin/lucimal" ]]; do
    kill -0 "$app" 2>/dev/null || {
        cat "$work/launcher.log" >&2
        fail "the launcher ended without starting the program"
    }
    ((SECONDS < deadline)) || fail "the launcher did not start $prefix/bin/lucimal within 10 s"
    sleep 0.05
done
cwd=$(readlink "/proc/$app/cwd")
[[ $cwd == "$prefix/share/lucimal" ]] || fail "the program runs in '$cwd', not in its data folder"

echo "PASS: install"
