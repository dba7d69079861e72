#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands on a fresh Debian 12: a minimal bookworm made by debootstrap
# (CI's cached base, .ci/debian-base.sh), the clone copied in, then, as a newcomer would run
# them:
#   - ./run.sh by a user without root or sudo: one message naming the packages and the
#     administrator's command, and a failure;
#   - ./run.sh as root: installs, builds the program, and its window appears (in an X server
#     of this machine, reached through the shared abstract socket); Alt+Q ends it;
#   - ./run.sh again: prints only its start line, and the window appears at once;
#   - ./test.sh, on a teacher's desktop: with dbus-x11 (a session bus started for any
#     program that finds none) and libpam-tmpdir (a private TMPDIR of mode 0700, given here
#     by a login through su), it installs the test tools and passes; the system's dpkg
#     database never lists lucimal meanwhile (.ci/dpkg-untouched.sh);
#   - autopkgtest (null runner, on that system) of the source and binary packages in
#     LUCIMAL_DEB_DIR (packaging/build-deb.sh's output), or of ones built there when it is
#     unset.
# Needs root, debootstrap and the X harness's packages on this machine.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
fail() {
    printf 'FAIL: fresh Debian: %s\n' "$*" >&2
    exit 1
}
step() { printf '== %s (%d s)\n' "$*" "$SECONDS"; }

(($(id -u) == 0)) || fail "needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is missing (packaging/test-deps.txt)"

base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/lucimal-fresh.XXXXXX") || fail "no temporary folder"
root="$work/root"
mounted=()
cleanup() {
    local status=$? m
    trap - EXIT INT TERM HUP
    declare -F xserver_stop >/dev/null && xserver_stop 2>/dev/null
    # Anything still running inside the chroot would hold its mounts.
    for m in /proc/[0-9]*; do
        [[ $(readlink "$m/root" 2>/dev/null) == "$root"* ]] && kill -KILL "${m#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null
    done
    # Never delete through a mount that did not go away.
    if ! grep -q " $root" /proc/self/mounts; then
        rm -rf "$work"
    else
        echo "warning: $root still has mounts; left in place" >&2
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# --- the fresh system ----------------------------------------------------------
step "debootstrap --variant=minbase bookworm (CI's cached base)"
base=$("$top/.ci/debian-base.sh") || fail "no minimal Debian 12"
mkdir "$root" && tar --numeric-owner --xattrs -C "$root" -xzf "$base" || fail "cannot unpack $base"
# The chroot is a mount point of its own, private, so that tests that lay mounts in it
# (tests/harness/throwaway_root.sh) can keep them from this machine's.
mount --bind "$root" "$root" && mount --make-private "$root" || fail "cannot bind the chroot on itself"
mounted+=("$root")
for m in proc dev sys; do
    case $m in
    proc) mount -t proc proc "$root/proc" ;;
    dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
    sys) mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" ;;
    esac || fail "cannot mount $m in the chroot"
    mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The clone as it is, without its build folders.
mkdir -p "$root/src/lucimal"
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$root/src/lucimal" || fail "cannot copy the clone"

in_chroot() { chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb "$@"; }

# --- without root and without sudo --------------------------------------------
step "./run.sh as a user without root or sudo"
chmod -R a+rX "$root/src"
in_chroot HOME=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups \
    bash -c 'cd /src/lucimal && ./run.sh' >"$work/nobody.out" 2>&1
status=$?
cat "$work/nobody.out"
((status != 0)) || fail "run.sh without root succeeded"
grep -q 'qt6-base-dev' "$work/nobody.out" || fail "the message names no package"
grep -q 'apt-get install' "$work/nobody.out" || fail "the message gives no command to run"
! grep -qi 'sudo: .*not found' "$work/nobody.out" || fail "run.sh without sudo still calls sudo"

# --- ./run.sh as root, with an X server of this machine ----------------------------
# shellcheck source=SCRIPTDIR/../tests/harness/xserver.sh
source "$top/tests/harness/xserver.sh"
xserver_start || fail "cannot start the X server"
cp "$XAUTHORITY" "$root/tmp/Xauthority"
mkdir -m 0700 -p "$root/run/user/0"
session=(HOME=/root DISPLAY="$DISPLAY" XAUTHORITY=/tmp/Xauthority XDG_RUNTIME_DIR=/run/user/0)

# run_sh LOG TIMEOUT: starts ./run.sh in the chroot, waits for the window, ends it with Alt+Q.
run_sh() {
    local log=$1 timeout=$2 pid main status
    in_chroot "${session[@]}" bash -c 'cd /src/lucimal && exec ./run.sh' >"$log" 2>&1 </dev/null &
    pid=$!
    main=$(x_wait_window LUCIMAL "$timeout") || {
        tail -n 40 "$log" >&2
        fail "the window LUCIMAL did not appear within $timeout s"
    }
    x_wait_active "$main" 5 || x_focus "$main" || fail "LUCIMAL does not get the focus"
    x_wait_painted "$main" 5 || true
    x_key alt+q
    status=0
    timeout 20 tail --pid="$pid" -f /dev/null || fail "Alt+Q did not end the program"
    wait "$pid" || status=$?
    ((status == 0)) || {
        tail -n 40 "$log" >&2
        fail "./run.sh ended with status $status"
    }
}

step "./run.sh as root on the fresh system"
started=$SECONDS
run_sh "$work/run1.out" 1800
echo "first ./run.sh: $((SECONDS - started)) s, window seen and closed"
grep -q '^Starting /src/lucimal/build/lucimal in /src/lucimal/build/data$' "$work/run1.out" ||
    fail "run.sh did not say what it starts and from where"
# Only the program and what it needs were built.
[[ ! -e $root/src/lucimal/build/tests ]] || ! find "$root/src/lucimal/build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | grep -q . ||
    fail "the first run built the tests too"
for p in cups xvfb clang; do
    in_chroot dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' &&
        fail "run.sh installed $p, which only the tests need"
done

step "./run.sh again"
started=$SECONDS
run_sh "$work/run2.out" 30
echo "second ./run.sh: $((SECONDS - started)) s"
[[ $(cat "$work/run2.out") == "Starting /src/lucimal/build/lucimal in /src/lucimal/build/data" ]] || {
    cat "$work/run2.out" >&2
    fail "the second run printed more than its start line"
}
xserver_stop

# --- ./test.sh on a teacher's desktop --------------------------------------------
step "dbus-x11 and libpam-tmpdir, as a desktop has them"
in_chroot DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends dbus-x11 libpam-tmpdir >"$work/desktop.out" 2>&1 || {
    tail -n 20 "$work/desktop.out" >&2
    fail "cannot install dbus-x11 and libpam-tmpdir"
}

step "./test.sh on the same system, with a private TMPDIR"
# su - opens a PAM session, in which libpam-tmpdir sets TMPDIR to /tmp/user/0, mode 0700.
"$top/.ci/dpkg-untouched.sh" "$root" chroot "$root" /usr/bin/env -i TERM=dumb \
    su - root -c 'case $(stat -c %a "${TMPDIR:-/tmp}") in 700) ;; *)
        echo "TMPDIR ${TMPDIR:-} is not a private folder of mode 0700" >&2; exit 1 ;; esac
        echo "TMPDIR is $TMPDIR, mode 0700"
        export LANG=C.UTF-8; cd /src/lucimal && ./test.sh' >"$work/test.out" 2>&1
status=$?
tail -n 60 "$work/test.out"
# What a failing test said is above the tail: its own lines are printed as well.
if ((status != 0)); then
    echo "== what the failing tests printed"
    grep -n -i -E 'fail|error|timed out|not ' "$work/test.out" | grep -v -E 'tests failed|Passed' | tail -n 60
    # Each failing test's own output, whole up to its last 80 lines, from ctest's record.
    log="$root/src/lucimal/build/Testing/Temporary/LastTest.log"
    failed="$root/src/lucimal/build/Testing/Temporary/LastTestsFailed.log"
    if [[ -f $log && -f $failed ]]; then
        while IFS=: read -r _ name; do
            echo "== the output of $name"
            awk -v name="$name" '$0 ~ "Test: " name "$" { on = 1 } on { print } on && /^<end of output>/ { exit }' \
                "$log" | tail -n 80
        done <"$failed"
    fi
fi
# The tests' print servers were their own: the system's is neither running nor enabled.
for m in /proc/[0-9]*; do
    [[ $(readlink "$m/root" 2>/dev/null) == "$root" && $(cat "$m/comm" 2>/dev/null) == cupsd ]] &&
        fail "a cupsd of the fresh system is running after ./test.sh"
done
in_chroot sh -c 'ls /etc/rc[2-5].d/S*cups 2>/dev/null' | grep -q . && fail "installing cups enabled the print server"
[[ ! -e $root/usr/sbin/policy-rc.d ]] || fail "the set-up left its policy-rc.d behind"
# autopkgtest runs all the same, so that one report shows both.
tests_status=$status

# --- autopkgtest -------------------------------------------------------------------
step "autopkgtest of the package on the same system"
mkdir -p "$root/src/deb"
if [[ -n ${LUCIMAL_DEB_DIR:-} ]]; then
    cp "$LUCIMAL_DEB_DIR"/lucimal_*.{deb,dsc,tar.xz} "$root/src/deb/" || fail "no packages in $LUCIMAL_DEB_DIR"
else
    in_chroot HOME=/root bash -c 'cd /src/lucimal && packaging/build-deb.sh /src/deb' >"$work/deb.out" 2>&1 || {
        tail -n 30 "$work/deb.out" >&2
        fail "the package does not build on the fresh system"
    }
fi
in_chroot DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends autopkgtest >"$work/autopkgtest-install.out" 2>&1 || {
    tail -n 20 "$work/autopkgtest-install.out" >&2
    fail "cannot install autopkgtest"
}
# The source package's tests, as Debian's CI runs them, on the binary package.
in_chroot HOME=/root bash -c 'autopkgtest /src/deb/lucimal_*.deb /src/deb/lucimal_*.dsc -- null' \
    >"$work/autopkgtest.out" 2>&1
status=$?
tail -n 15 "$work/autopkgtest.out"
((status == 0)) || {
    grep -n -E 'FAIL|fail|error' "$work/autopkgtest.out" | tail -n 30
    fail "autopkgtest failed (status $status)"
}
((tests_status == 0)) || fail "./test.sh failed"
step "done"
