# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Private CUPS for printing tests: a cupsd of our own in a temporary folder,
# reached only through a Unix socket there, so tests never depend on (or
# disturb) the machine's own cupsd and parallel tests never share a queue.
#
#   source tests/harness/cups.sh
#   cups_start                       # exports CUPS_SERVER
#   cups_add_pdf_queue pdf           # cups-pdf queue, made the default
#   cups_add_pdf_queue us -o PageSize=Letter   # lpadmin options: its own paper
#   cups_set_default pdf
#   cups_pause; cups_resume          # a print system that stops answering
#   cups_kill                        # one that dies, leaving its socket behind
#   lp -t my-title file.txt          # or print from the program
#   pdf=$(cups_wait_pdf 30 'my-title*')
#   cups_stop
#
# Needs cups, cups-client, cups-bsd and printer-driver-cups-pdf
# (packaging/test-deps.txt). Run as root: cupsd and cups-pdf need it.

CUPS_DIR=""
CUPS_PID=""
CUPS_OUT_DIRS=()
CUPS_PDF_NAME=""

_cups_log() { printf 'cups: %s\n' "$*" >&2; }

# cups-pdf reads its settings only from /etc/cups: cups-pdf.conf for the
# device cups-pdf:/, cups-pdf-NAME.conf for cups-pdf:/NAME. Each private cupsd
# gets a NAME of its own whose settings put the PDFs, cups-pdf's spool and its
# log in our folder; cups_stop removes that file again.
_cups_pdf_settings() {
    local conf=$1
    cat >"$conf" <<EOF || return 1
# Written by Lucimal's test harness for the private cupsd in $CUPS_DIR; removed when it stops.
Out $CUPS_DIR/pdf
AnonDirName $CUPS_DIR/pdf
Spool $CUPS_DIR/pdf-spool
Log $CUPS_DIR/log
Grp lp
EOF
    CUPS_OUT_DIRS=("$CUPS_DIR/pdf")
}

cups_start() {
    if [[ -n $CUPS_PID ]]; then
        _cups_log "already started"
        return 1
    fi
    if (($(id -u) != 0)); then
        _cups_log "needs root: cupsd and the cups-pdf backend run as root"
        return 1
    fi
    local cmd
    for cmd in cupsd lpstat lpadmin cupsaccept cupsenable; do
        if ! command -v "$cmd" >/dev/null && ! [[ -x /usr/sbin/$cmd ]]; then
            _cups_log "$cmd is missing (install the packages of packaging/test-deps.txt)"
            return 1
        fi
    done
    local base
    base=$(_cups_base) || {
        _cups_log "no temporary folder that the user lp can reach"
        return 1
    }
    CUPS_DIR=$(mktemp -d "$base/lucimal-cups.XXXXXX") || return 1
    # Filters run as user lp and must reach the PPDs and spool files.
    chmod 0755 "$CUPS_DIR"
    mkdir -p "$CUPS_DIR"/{conf/ppd,conf/ssl,cache,state/certs,log,spool/tmp,out}
    chgrp lp "$CUPS_DIR/spool" "$CUPS_DIR/spool/tmp" "$CUPS_DIR/cache" "$CUPS_DIR/state"
    chmod 0710 "$CUPS_DIR/spool"
    chmod 1770 "$CUPS_DIR/spool/tmp"
    chmod 0775 "$CUPS_DIR/cache"
    chmod 0755 "$CUPS_DIR/state"
    chmod 0511 "$CUPS_DIR/state/certs"

    cat >"$CUPS_DIR/conf/cups-files.conf" <<EOF
ServerRoot $CUPS_DIR/conf
RequestRoot $CUPS_DIR/spool
TempDir $CUPS_DIR/spool/tmp
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
ServerKeychain $CUPS_DIR/conf/ssl
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
User lp
Group lp
SystemGroup root lpadmin
FileDevice Yes
Sandboxing Relaxed
EOF
    # Only our socket, no TCP port, no browsing, no authentication: nobody
    # but this test can reach it anyway.
    cat >"$CUPS_DIR/conf/cupsd.conf" <<EOF
Listen $CUPS_DIR/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel debug
MaxLogSize 0
DefaultAuthType None
DefaultEncryption Never
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    # cups-pdf puts the job id in the file name and every private cupsd
    # would start at job 1: start at a random id so that parallel tests
    # printing documents of the same title do not overwrite each other.
    printf 'NextJobId %d\n' $((1000 + (RANDOM * 32768 + RANDOM) % 100000000)) \
        >"$CUPS_DIR/cache/job.cache"
    : >"$CUPS_DIR/start-stamp"
    CUPS_PDF_NAME=$(basename "$CUPS_DIR")
    _cups_pdf_settings "/etc/cups/cups-pdf-$CUPS_PDF_NAME.conf" || {
        _cups_log "cannot write /etc/cups/cups-pdf-$CUPS_PDF_NAME.conf"
        cups_stop
        return 1
    }
    local cupsd
    cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
    # -f keeps it in the foreground so $! is cupsd itself and we can kill it.
    "$cupsd" -f -c "$CUPS_DIR/conf/cupsd.conf" -s "$CUPS_DIR/conf/cups-files.conf" \
        >"$CUPS_DIR/log/cupsd.out" 2>&1 </dev/null &
    CUPS_PID=$!
    export CUPS_SERVER="$CUPS_DIR/cups.sock"
    # Clients read client.conf and lpoptions from our folder, not /etc/cups,
    # and no inherited default printer takes precedence over ours.
    export CUPS_SERVERROOT="$CUPS_DIR/conf" CUPS_ENCRYPTION=Never
    unset LPDEST PRINTER

    local i
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$CUPS_PID" 2>/dev/null; then
            _cups_log "cupsd exited at start:"
            cat "$CUPS_DIR/log/cupsd.out" "$CUPS_DIR/log/error_log" >&2 2>/dev/null
            CUPS_PID=""
            cups_stop
            return 1
        fi
        if [[ -S $CUPS_SERVER ]] && lpstat -r 2>/dev/null | grep -q 'is running'; then
            return 0
        fi
        sleep 0.1
    done
    _cups_log "cupsd did not answer within 10 s"
    cups_stop
    return 1
}

# The folder the private cupsd lives in: TMPDIR, unless the user lp, as whom the filters
# and cups-pdf run, cannot reach it (a private TMPDIR of mode 0700, as libpam-tmpdir gives
# every session), or it is too long for a Unix socket path (under 108 bytes).
_cups_base() {
    local base lp_uid lp_gid
    lp_uid=$(id -u lp 2>/dev/null) && lp_gid=$(id -g lp 2>/dev/null) || return 1
    for base in "${TMPDIR:-}" /tmp /var/tmp; do
        [[ -n $base && -d $base ]] && ((${#base} <= 60)) || continue
        if setpriv --reuid="$lp_uid" --regid="$lp_gid" --clear-groups -- test -x "$base"; then
            echo "$base"
            return 0
        fi
    done
    return 1
}

# Finds the cups-pdf model among the installed drivers.
_cups_pdf_ppd() {
    local f
    for f in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
        [[ -r $f ]] && { echo "$f"; return 0; }
    done
    local model
    model=$(lpinfo -m 2>/dev/null | grep -i 'cups-pdf' | head -n 1 | cut -d' ' -f1)
    [[ -n $model ]] && { echo "model:$model"; return 0; }
    return 1
}

# cups_add_pdf_queue NAME [LPADMIN-OPTION...]: a cups-pdf queue, enabled, accepting, and
# the default; the options set its defaults (-o PageSize=Letter).
cups_add_pdf_queue() {
    local name=$1 ppd
    shift
    [[ -n $CUPS_PID ]] || { _cups_log "cups_start first"; return 1; }
    if ! [[ -x /usr/lib/cups/backend/cups-pdf ]]; then
        _cups_log "the cups-pdf backend is missing (printer-driver-cups-pdf)"
        return 1
    fi
    ppd=$(_cups_pdf_ppd) || { _cups_log "no cups-pdf PPD found"; return 1; }
    if [[ $ppd == model:* ]]; then
        _cups_admin -p "$name" -E -v "cups-pdf:/$CUPS_PDF_NAME" -m "${ppd#model:}" "$@" || return 1
    else
        _cups_admin -p "$name" -E -v "cups-pdf:/$CUPS_PDF_NAME" -P "$ppd" "$@" || return 1
    fi
    _cups_admin -d "$name" && cupsenable "$name" && cupsaccept "$name"
}

# cups_set_default NAME: makes an existing queue the default.
cups_set_default() {
    _cups_admin -d "$1"
}

# cups_pause / cups_resume: stops our cupsd (SIGSTOP) and lets it go on. A stopped scheduler
# still takes connections, as a stuck or overloaded one does, but never answers.
cups_pause() {
    [[ -n $CUPS_PID ]] || { _cups_log "cups_start first"; return 1; }
    kill -STOP "$CUPS_PID"
}

cups_resume() {
    [[ -n $CUPS_PID ]] || { _cups_log "cups_start first"; return 1; }
    kill -CONT "$CUPS_PID"
}

# cups_kill: kills our cupsd outright (SIGKILL); its socket stays, nobody listens on it.
cups_kill() {
    [[ -n $CUPS_PID ]] || { _cups_log "cups_start first"; return 1; }
    kill -KILL "$CUPS_PID" 2>/dev/null
    wait "$CUPS_PID" 2>/dev/null
    CUPS_PID=""
}

# lpadmin, without its warning that PPD drivers are deprecated (they still
# are how cups-pdf is set up) but with any real error.
_cups_admin() {
    local out
    if ! out=$(lpadmin "$@" 2>&1); then
        printf '%s\n' "$out" >&2
        return 1
    fi
    [[ -n $out ]] && grep -v 'are deprecated' <<<"$out" >&2
    return 0
}

# cups_add_refusing_queue NAME: a queue that exists but rejects every job.
cups_add_refusing_queue() {
    local name=$1
    [[ -n $CUPS_PID ]] || { _cups_log "cups_start first"; return 1; }
    _cups_admin -p "$name" -E -v file:/dev/null || return 1
    cupsreject -r "refusing jobs for tests" "$name"
}

# cups_wait_pdf TIMEOUT [GLOB]: waits for a PDF written by cups-pdf since
# cups_start (whose file name matches GLOB, '*.pdf' by default), moves it
# into our folder so that a parallel test cannot take it too, and prints its
# new path. cups-pdf names the file after the job title: give each test's
# job its own title when tests print in parallel.
cups_wait_pdf() {
    local timeout=${1:-30} glob=${2:-*.pdf}
    [[ -n $CUPS_DIR ]] || { _cups_log "cups_start first"; return 1; }
    local deadline=$((SECONDS + timeout)) dir f newest dest
    while :; do
        newest=""
        for dir in "${CUPS_OUT_DIRS[@]}"; do
            [[ -d $dir ]] || continue
            for f in "$dir"/$glob; do
                [[ -f $f && $f == *.pdf && $f -nt $CUPS_DIR/start-stamp ]] || continue
                [[ -z $newest || $f -nt $newest ]] && newest=$f
            done
        done
        # cups-pdf writes through Ghostscript; a file still growing is not done.
        if [[ -n $newest ]] && _cups_pdf_complete "$newest"; then
            dest="$CUPS_DIR/out/$(basename "$newest")"
            [[ -e $dest ]] && dest="$CUPS_DIR/out/$RANDOM-$(basename "$newest")"
            if mv "$newest" "$dest" 2>/dev/null; then
                echo "$dest"
                return 0
            fi
        fi
        if ((SECONDS >= deadline)); then
            _cups_log "no PDF in ${CUPS_OUT_DIRS[*]} after ${timeout} s"
            lpstat -W all -o 2>/dev/null >&2
            tail -n 30 "$CUPS_DIR/log/error_log" >&2 2>/dev/null
            return 1
        fi
        sleep 0.2
    done
}

# A PDF is complete once it ends with %%EOF and has stopped growing.
_cups_pdf_complete() {
    local f=$1 s1 s2
    s1=$(stat -c %s "$f" 2>/dev/null) || return 1
    tail -c 64 "$f" 2>/dev/null | grep -q '%%EOF' || return 1
    sleep 0.2
    s2=$(stat -c %s "$f" 2>/dev/null) || return 1
    [[ $s1 == "$s2" ]]
}

# cups_stop: kills our cupsd (and the jobs it runs) and removes its folder.
cups_stop() {
    if [[ -n $CUPS_PID ]]; then
        # A stopped cupsd takes no TERM until it goes on.
        kill -CONT "$CUPS_PID" 2>/dev/null
        kill -TERM "$CUPS_PID" 2>/dev/null
        local i
        for ((i = 0; i < 50; i++)); do
            kill -0 "$CUPS_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$CUPS_PID" 2>/dev/null
        wait "$CUPS_PID" 2>/dev/null
        CUPS_PID=""
    fi
    if [[ -n $CUPS_PDF_NAME ]]; then
        rm -f "/etc/cups/cups-pdf-$CUPS_PDF_NAME.conf"
        CUPS_PDF_NAME=""
    fi
    if [[ -n $CUPS_DIR && -d $CUPS_DIR ]]; then
        rm -rf "$CUPS_DIR"
    fi
    CUPS_DIR=""
    CUPS_OUT_DIRS=()
    unset CUPS_SERVER CUPS_SERVERROOT CUPS_ENCRYPTION
    return 0
}
