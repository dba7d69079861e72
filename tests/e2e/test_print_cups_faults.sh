#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# A print system that stops answering (SIGSTOP) or dies (SIGKILL) in the middle of a print,
# with a cycle looping behind (driven by the test_print_cups_faults executable, one function
# per situation, each against a private CUPS of its own):
#  - stopped while the name prompt is open, while the page is handed over, and before the
#    print dialog opens: a French error within the printer's bounds, the cycle stepping all
#    along, and once it goes on the next report prints and nothing given up on comes out;
#  - stopped with its socket's queue of connections full before the printer is found:
#    connections are refused at once, yet the error says it does not answer;
#  - stopped while the print dialog is open: picking another printer ends within seconds;
#  - killed while the name prompt is open and while the page is handed over: the error says
#    printing failed and why.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"

exe=$build_dir/tests/test_print_cups_faults
[[ -x $exe ]] || { echo "FAIL: $exe not built" >&2; exit 1; }

harness_cleanup_on_exit # also stops cupsd
t=$(harness_tmpdir)
queue=lucimal-stall
other=lucimal-other

# run_case NAME FUNCTION: a fresh cupsd with two cups-pdf queues, the default one last, the
# function run against it in fresh home, temporary and working folders; the cupsd is left for
# checks.
run_case() {
    local name=$1 function=$2 base=$t/$1
    mkdir -p "$base/home" "$base/tmp" "$base/run"
    chmod 0700 "$base/run"
    cups_start || harness_fail "$name: cannot start the private cupsd"
    cups_add_pdf_queue "$other" || harness_fail "$name: cannot add the other cups-pdf queue"
    cups_add_pdf_queue "$queue" || harness_fail "$name: cannot add the cups-pdf queue"
    (cd "$base" && env HOME="$base/home" TMPDIR="$base/tmp" XDG_RUNTIME_DIR="$base/run" \
        QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LUCIMAL_QUEUE="$queue" \
        LUCIMAL_OTHER_QUEUE="$other" \
        LUCIMAL_CUPSD_PID="$CUPS_PID" "$exe" "$function" -o "$base/log,txt") ||
        { cat "$base/log" >&2; harness_fail "$name: $function failed"; }
    grep -q '^SKIP' "$base/log" && { cat "$base/log" >&2; harness_fail "$name: $function skipped"; }
    return 0
}

# pages_after SECONDS: waits, then prints how many jobs our scheduler printed on the queue
# (its page log says "queue user id [date] total pages ...").
pages_after() {
    sleep "$1"
    awk -v q="$queue" '$1 == q && $6 == "total"' "$CUPS_DIR/log/page_log" 2>/dev/null | wc -l
}

# One page only: the report printed once the print system went on; a page given up on would
# come out as a second job meanwhile.
for case in stoppedDuringThePrompt stoppedDuringTheHandOver stoppedWhileTheDialogIsOpen; do
    run_case "$case" "$case"
    job=""
    for ((i = 0; i < 300; i++)); do
        job=$(awk -v q="$queue" '$1 == q && $6 == "total" { print $3 }' \
            "$CUPS_DIR/log/page_log" 2>/dev/null | tail -n 1)
        [[ -n $job ]] && break
        sleep 0.2
    done
    [[ -n $job ]] || harness_fail "$case: the report after the print system went on did not print"
    cups_wait_pdf 60 "*job_${job}*" >/dev/null || harness_fail "$case: job $job did not come out"
    pages=$(pages_after 5)
    [[ $pages == 1 ]] || harness_fail "$case: $pages jobs printed, not one"
    cups_stop
done

run_case stoppedBeforeConfigure stoppedBeforeConfigure
cups_stop

run_case stoppedWithItsConnectionsFull stoppedWithItsConnectionsFull
cups_stop

for row in prompt hand-over; do
    run_case "killed-$row" "killedDuringAJob:$row"
    cups_stop
done

echo "PASS: a print system that stops or dies in the middle of a print"
