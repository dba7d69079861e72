#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The private CUPS harness: a job printed on its cups-pdf queue comes back
# as a PDF that renders to a page with ink on it, and a refusing queue
# refuses, also when TMPDIR is private. Nothing of the machine's own CUPS is used.
set -uo pipefail

source_dir=${LUCIMAL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
# shellcheck source=SCRIPTDIR/../harness/xserver.sh
source "$source_dir/tests/harness/xserver.sh"
# shellcheck source=SCRIPTDIR/../harness/cups.sh
source "$source_dir/tests/harness/cups.sh"

harness_cleanup_on_exit    # also stops cupsd
t=$(harness_tmpdir)

cups_start || harness_fail "cannot start the private cupsd"
[[ $CUPS_SERVER == /* && -S $CUPS_SERVER ]] || harness_fail "CUPS_SERVER is not our socket: $CUPS_SERVER"
cups_add_pdf_queue harness-pdf || harness_fail "cannot add the cups-pdf queue"
[[ $(lpstat -d) == *harness-pdf* ]] || harness_fail "the queue is not the default: $(lpstat -d)"
cups_add_refusing_queue harness-refuse || harness_fail "cannot add the refusing queue"

printf 'LUCIMAL\n8888888888\nafficheur sept segments\n' >"$t/page.txt"
# A title of our own: cups-pdf names the file after it.
title="harness-$$-$RANDOM"
lp -t "$title" "$t/page.txt" >/dev/null || harness_fail "lp refused the job"
pdf=$(cups_wait_pdf 60 "$title*") || harness_fail "no PDF came out"
[[ $pdf == "$CUPS_DIR"/* ]] || harness_fail "the PDF was not taken into our folder: $pdf"

pdftoppm -r 40 -gray -png -f 1 -l 1 "$pdf" "$t/page" 2>/dev/null || harness_fail "pdftoppm cannot read $pdf"
pages=("$t"/page*.png)
page=${pages[0]}
[[ -f $page ]] || harness_fail "pdftoppm wrote no page"
# Some dark pixels on the page: the text was printed.
darkest=$(convert "$page" -format '%[fx:int(255*minima)]' info:)
((darkest < 128)) || harness_fail "the printed page is blank (darkest grey $darkest)"

if lp -d harness-refuse "$t/page.txt" >/dev/null 2>&1; then
    harness_fail "the refusing queue accepted a job"
fi

cupsd_pid=$CUPS_PID
cups_stop
sleep 0.2
kill -0 "$cupsd_pid" 2>/dev/null && harness_fail "cupsd $cupsd_pid still runs after cups_stop"

# A private TMPDIR of mode 0700, as libpam-tmpdir gives a session: the user lp, whom the
# filters run as, cannot enter it, and the print system works all the same.
mkdir -m 0700 "$t/private"
TMPDIR=$t/private cups_start || harness_fail "cannot start the private cupsd with a private TMPDIR"
cups_add_pdf_queue harness-private || harness_fail "cannot add the cups-pdf queue with a private TMPDIR"
title="harness-private-$$-$RANDOM"
lp -t "$title" "$t/page.txt" >/dev/null || harness_fail "lp refused the job with a private TMPDIR"
cups_wait_pdf 60 "$title*" >/dev/null || harness_fail "no PDF came out with a private TMPDIR"
cups_stop
echo "PASS: CUPS harness"
