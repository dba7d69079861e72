#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The printer chosen in "Configurer" removed before "Imprimer", while a cycle runs: the
# error, the cycle and every field untouched, and the next report on a queue that is there
# comes out of it (driven by the test_faults_while_running executable against a private CUPS).
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=${LUCIMAL_BUILD_DIR:-$source_dir/build}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"

exe=$build_dir/tests/test_faults_while_running
[[ -x $exe ]] || { echo "FAIL: $exe not built" >&2; exit 1; }

harness_cleanup_on_exit # also stops cupsd
t=$(harness_tmpdir)
mkdir -p "$t/home" "$t/tmp" "$t/run"
chmod 0700 "$t/run"

cups_start || harness_fail "cannot start the private cupsd"
cups_add_pdf_queue lucimal-faults-gone || harness_fail "cannot add the queue to remove"
# Added last, so it is the default.
cups_add_pdf_queue lucimal-faults-pdf || harness_fail "cannot add the cups-pdf queue"

env HOME="$t/home" TMPDIR="$t/tmp" XDG_RUNTIME_DIR="$t/run" QT_QPA_PLATFORM=offscreen \
    LC_ALL=C.UTF-8 LUCIMAL_GONE_QUEUE=lucimal-faults-gone LUCIMAL_QUEUE=lucimal-faults-pdf \
    "$exe" printQueueGoneBetweenConfigureAndPrint -o "$t/log,txt" ||
    { cat "$t/log" >&2; harness_fail "printQueueGoneBetweenConfigureAndPrint failed"; }
grep -q '^SKIP' "$t/log" && { cat "$t/log" >&2; harness_fail "the printing case was skipped"; }

lpstat -p lucimal-faults-gone >/dev/null 2>&1 && harness_fail "lucimal-faults-gone was not removed"
# The page log says "queue user id [date] total pages ...": one job, of one page, on the
# queue that stayed, and nothing reached the removed one.
job=""
for ((i = 0; i < 300; i++)); do
    job=$(awk '$1 == "lucimal-faults-pdf" && $6 == "total" { print $3 }' \
        "$CUPS_DIR/log/page_log" 2>/dev/null | tail -n 1)
    [[ -n $job ]] && break
    sleep 0.2
done
[[ -n $job ]] || harness_fail "no job printed on lucimal-faults-pdf"
pages=$(awk -v id="$job" '$3 == id && $6 == "total" { print $7 }' "$CUPS_DIR/log/page_log")
[[ $pages == 1 ]] || harness_fail "job $job has $pages pages, not one"
[[ $(awk '$6 == "total"' "$CUPS_DIR/log/page_log" | wc -l) == 1 ]] ||
    harness_fail "more than one job was printed"
pdf=$(cups_wait_pdf 60 "*job_${job}*") || harness_fail "job $job did not come out of cups-pdf"
# cups-pdf's fonts do not come back as readable text, but every line does: the date, the
# name, the title, three lines for each of the four steps and the count of errors.
lines=$(pdftotext "$pdf" - | grep -c '[^[:space:]]')
[[ $lines == 16 ]] || harness_fail "the printed report has $lines lines of text, not 16"

cups_stop
echo "PASS: a printer gone between Configurer and Imprimer"
