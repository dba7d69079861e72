#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check on a small tree of its own: each case adds one include to one file and
# says whether the check must let it through or refuse it, naming the file and line.
set -uo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_includes.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One file per folder, each with an include that is allowed where it stands.
make_tree() {
    local tree=$1
    mkdir -p "$tree"/{resources/artwork,resources/tools,toolkit/printsupport,shell,display,lesson,cycle}
    mkdir -p "$tree"/{statement,printing}
    printf '#pragma once\n' >"$tree/resources/artwork/Artwork.h"
    printf '#include "resources/artwork/Artwork.h"\n' >"$tree/resources/artwork/Artwork.cpp"
    printf '#include "resources/artwork/Artwork.h"\n' >"$tree/resources/tools/draw.cpp"
    printf '#pragma once\n#include "resources/artwork/Artwork.h"\n' >"$tree/toolkit/Form.h"
    printf '#include "toolkit/Form.h"\n#include "Form.moc"\n' >"$tree/toolkit/Form.cpp"
    printf '#pragma once\n#include <QString>\n' >"$tree/toolkit/PrintBackend.h"
    printf '#include "toolkit/PrintBackend.h"\n#include <QPrinter>\n' >"$tree/toolkit/printsupport/Qt.cpp"
    local folder
    for folder in shell display lesson cycle statement printing; do
        printf '#pragma once\n#include "toolkit/Form.h"\n' >"$tree/$folder/Window.h"
        printf '#include "%s/Window.h"\n' "$folder" >"$tree/$folder/Window.cpp"
    done
    printf '#include "shell/Window.h"\n' >"$tree/shell/main.cpp"
}

# A few of Qt's headers, in the folders Qt installs them in.
qt=$tmp/qt
mkdir -p "$qt"/{QtCore,QtGui,QtWidgets,QtPrintSupport}
touch "$qt/QtCore/QString" "$qt/QtGui/QColor" "$qt/QtWidgets/QWidget" "$qt/QtPrintSupport/QPrinter"
touch "$qt/QtPrintSupport/QPrintDialog"

# file | include line added | expected: pass or refuse
cases=(
    'resources/artwork/Artwork.cpp|#include "toolkit/Form.h"|refuse'
    'resources/artwork/Artwork.h|#include "shell/Window.h"|refuse'
    'resources/tools/draw.cpp|#include "toolkit/Form.h"|refuse'
    'toolkit/Form.cpp|#include "shell/Window.h"|refuse'
    'toolkit/Form.h|#include "cycle/Window.h"|refuse'
    'toolkit/Form.cpp|  #  include "printing/Window.h"|refuse'
    'toolkit/Form.cpp|#include "Form.h"|refuse'
    'toolkit/Form.cpp|#include "resources/artwork/Artwork.h"|pass'
    'cycle/Window.h|#include "display/Window.h"|refuse'
    'printing/Window.h|#include "cycle/Window.h"|refuse'
    'display/Window.h|#include "display/Other.h"|pass'
    'printing/Window.cpp|#include "cycle/Window.h"|pass'
    'lesson/Window.cpp|#include "resources/artwork/Artwork.h"|pass'
    'shell/main.cpp|#include "cycle/Window.h"|pass'
    'cycle/Window.cpp|#include <QWidget>|refuse'
    'display/Window.h|#include <QtWidgets/QLabel>|refuse'
    'printing/Window.cpp|#include <QPrinter>|refuse'
    'printing/Window.h|#include <QString>|pass'
    'lesson/Window.cpp|#include <QColor>|pass'
    'statement/Window.cpp|#include <vector>|pass'
    'toolkit/Form.cpp|#include <QWidget>|pass'
    'toolkit/Form.cpp|#include <QPrinter>|refuse'
    'toolkit/Form.h|#include <QtPrintSupport/QPrintDialog>|refuse'
    'toolkit/Form.cpp|#include "toolkit/PrintBackend.h"|pass'
    'toolkit/Form.cpp|#include "toolkit/printsupport/Qt.h"|refuse'
    'printing/Window.cpp|#include "toolkit/printsupport/Qt.h"|refuse'
    'toolkit/printsupport/Qt.cpp|#include <QPrintDialog>|pass'
    'toolkit/printsupport/Qt.cpp|#include "toolkit/printsupport/Qt.h"|pass'
    'toolkit/printsupport/Qt.cpp|#include "toolkit/Form.h"|refuse'
    'toolkit/printsupport/Qt.cpp|#include "resources/artwork/Artwork.h"|refuse'
    'shell/main.cpp|#include <QWidget>|pass'
)

failures=0
make_tree "$tmp/clean"
if ! out=$(bash "$check" "$tmp/clean" "$qt"); then
    echo "FAIL: the clean tree is refused:"
    echo "$out"
    failures=$((failures + 1))
fi
for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    tree=$tmp/case
    rm -rf "$tree"
    make_tree "$tree"
    printf '%s\n' "$include" >>"$tree/$file"
    line=$(wc -l <"$tree/$file")
    out=$(bash "$check" "$tree" "$qt")
    status=$?
    if [ "$expected" = pass ] && ((status != 0)); then
        echo "FAIL: $file with '$include' is refused:"
        echo "$out"
        failures=$((failures + 1))
    elif [ "$expected" = refuse ] && { ((status == 0)) || ! grep -q "^$file:$line:" <<<"$out"; }; then
        echo "FAIL: $file with '$include' is not refused at line $line:"
        echo "$out"
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "test_check_includes: every case as expected"
