#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing through a private CUPS, with the program's own printer object (driven by the
# test_print_cups executable, one function per situation):
#  - no scheduler at all, then a scheduler without any queue, and one with queues but no
#    default: the exact message, the cursor never busy, no file written anywhere;
#  - a cups-pdf queue as the default: the report comes out of the queue and its page shows
#    the report's lines on the grid;
#  - a default queue on Letter, then one on A4: from the first report on, the page is on the
#    default printer's own paper, the lines on the grid of its printable area;
#  - a queue that refuses jobs: the error gives the reason in French, whatever the locale,
#    and the next report prints;
#  - a chosen queue that is removed: "Imprimante sélectionnée incorrecte".
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"

exe=$build_dir/tests/test_print_cups
[[ -x $exe ]] || { echo "FAIL: $exe not built" >&2; exit 1; }

harness_cleanup_on_exit # also stops cupsd
t=$(harness_tmpdir)

# run_case NAME FUNCTION [VAR=value...]: runs one test function in fresh home, temporary
# and working folders, so that anything it writes can be found.
run_case() {
    local name=$1 function=$2
    shift 2
    local base=$t/$name
    mkdir -p "$base/home" "$base/tmp" "$base/work" "$base/run"
    chmod 0700 "$base/run"
    (cd "$base/work" && env HOME="$base/home" TMPDIR="$base/tmp" XDG_RUNTIME_DIR="$base/run" \
        QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$@" "$exe" "$function" -o "$base/log,txt") ||
        { cat "$base/log" >&2; harness_fail "$name: $function failed"; }
    grep -q '^SKIP' "$base/log" && { cat "$base/log" >&2; harness_fail "$name: $function skipped"; }
    return 0
}

# nothing_written NAME: the case left its home, temporary and working folders empty (but
# for the font cache the system may keep in the home folder).
nothing_written() {
    local base=$t/$1 left
    left=$(find "$base/home" "$base/tmp" "$base/work" -type f -not -path "$base/home/.cache/*" \
        2>/dev/null)
    [[ -z $left ]] || harness_fail "$1: files were written: $left"
}

# The id of the last job our scheduler printed on QUEUE, from its page log (it keeps no
# job history): "queue user id [date] total pages ...".
last_job_id() {
    awk -v q="$1" '$1 == q { id = $3 } END { if (id) print id }' "$CUPS_DIR/log/page_log" 2>/dev/null
}

# Any job our scheduler printed, on any queue.
last_job_id_any() {
    awk '{ id = $3 } END { if (id) print id }' "$CUPS_DIR/log/page_log" 2>/dev/null
}

# wait_job QUEUE PREVIOUS: waits up to 60 s for a job on QUEUE newer than job PREVIOUS to
# be logged, and prints its id.
wait_job() {
    local deadline=$((SECONDS + 60)) id
    while :; do
        id=$(last_job_id "$1")
        [[ -n $id && $id != "$2" ]] && { echo "$id"; return 0; }
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# The number of pages of job ID.
job_pages() {
    awk -v id="$1" '$3 == id && $6 == "total" { print $7 }' "$CUPS_DIR/log/page_log" 2>/dev/null
}

# No scheduler: a socket nobody listens on, no client configuration to fall back on.
mkdir -p "$t/noconf"
run_case no-scheduler noPrinterReportsBeforeTheBusyCursor \
    CUPS_SERVER="$t/nobody.sock" CUPS_SERVERROOT="$t/noconf" PRINTER= LPDEST=
nothing_written no-scheduler

# A scheduler with no queue at all.
cups_start || harness_fail "cannot start the private cupsd"
run_case no-queue noPrinterReportsBeforeTheBusyCursor
nothing_written no-queue
# Our scheduler took no job (other tests' cups-pdf pages may come out meanwhile: do not look
# at the shared output folder).
[[ -z $(last_job_id_any) ]] || harness_fail "a job reached the scheduler with no queue"
[[ -z $(lpstat -o 2>/dev/null) ]] || harness_fail "a job is waiting with no queue"


# The default queue prints the report; its page is then checked by rendering it.
cups_add_pdf_queue lucimal-pdf || harness_fail "cannot add the cups-pdf queue"
cups_add_refusing_queue lucimal-refuse || harness_fail "cannot add the refusing queue"
run_case default-queue printsOnTheDefaultQueue LUCIMAL_QUEUE=lucimal-pdf
job=$(wait_job lucimal-pdf "") || harness_fail "no job printed on lucimal-pdf"
pdf=$(cups_wait_pdf 60 "*job_${job}*") || harness_fail "job $job did not come out of cups-pdf"
[[ $(job_pages "$job") == 1 ]] || harness_fail "job $job has $(job_pages "$job") pages, not one"
run_case check-page printedPageHoldsTheReportLines LUCIMAL_PRINTED_PDF="$pdf"

# The default printer's own paper from the first report on: each case is a fresh program.
cups_add_pdf_queue lucimal-a4 -o PageSize=A4 || harness_fail "cannot add the A4 queue"
cups_add_pdf_queue lucimal-letter -o PageSize=Letter || harness_fail "cannot add the Letter queue"
for paper in letter:612x792 a4:595x842; do
    queue=lucimal-${paper%%:*}
    cups_set_default "$queue" || harness_fail "cannot make $queue the default"
    run_case "paper-$queue" printsOnTheDefaultQueue LUCIMAL_QUEUE="$queue" \
        LUCIMAL_GRID="$t/grid-$queue"
    job=$(wait_job "$queue" "") || harness_fail "no job printed on $queue"
    pdf=$(cups_wait_pdf 60 "*job_${job}*") || harness_fail "job $job did not come out of cups-pdf"
    run_case "check-$queue" printedPageIsOnThePrintersPaper LUCIMAL_PRINTED_PDF="$pdf" \
        LUCIMAL_GRID="$t/grid-$queue" LUCIMAL_PAPER="${paper#*:}"
done
cups_set_default lucimal-pdf || harness_fail "cannot make lucimal-pdf the default again"

# A refused job is an error, in French under any locale; the next report on the good queue
# prints.
for locale in LC_ALL=C.UTF-8 LANG=de_DE.UTF-8 LANG=en_US.UTF-8; do
    before=$(last_job_id lucimal-pdf)
    run_case "refused-${locale#*=}" refusedJobIsReportedAndTheNextReportPrints \
        LUCIMAL_QUEUE=lucimal-pdf LUCIMAL_REFUSING_QUEUE=lucimal-refuse LC_ALL= "$locale"
    job=$(wait_job lucimal-pdf "$before") || harness_fail "the report after the refused one did not print"
    cups_wait_pdf 60 "*job_${job}*" >/dev/null || harness_fail "job $job did not come out of cups-pdf"
done

# A chosen queue that has gone by the time of printing.
run_case gone chosenQueueThatIsGoneIsIncorrect LUCIMAL_QUEUE=lucimal-refuse
lpstat -p lucimal-refuse >/dev/null 2>&1 && harness_fail "lucimal-refuse was not removed"

# Queues, but none of them the default (the default one removed): the same message as with no
# queue at all, and nothing printed.
before=$(last_job_id_any)
_cups_admin -x lucimal-pdf || harness_fail "cannot remove lucimal-pdf"
[[ -z $(lpstat -d 2>/dev/null | grep -iv 'no system default') ]] ||
    harness_fail "a default queue is left: $(lpstat -d 2>&1)"
run_case no-default noPrinterReportsBeforeTheBusyCursor
nothing_written no-default
[[ $(last_job_id_any) == "$before" ]] || harness_fail "a job was printed with no default queue"

cups_stop
echo "PASS: printing through CUPS"
