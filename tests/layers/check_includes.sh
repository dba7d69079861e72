#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that includes go only downward through the layers, and prints every one that does not:
#   resources/artwork   nothing of ours but itself
#   toolkit             itself and the artwork
#   toolkit/printsupport  the toolkit's print module: itself and toolkit/PrintBackend.h alone,
#                       since it is opened at run time and links nothing of ours
#   the six windows     the toolkit and the artwork; a window's source file may include any
#                       window, a window's header only its own folder
#   shell/main.cpp      anything
# Our own headers are named from the top of the tree ("toolkit/Form.h"), so that the folder
# of each include tells its layer. Given Qt's header folder, it also refuses a window that
# includes a Qt Widgets or PrintSupport header itself instead of going through the toolkit, and
# a toolkit file outside the print module that includes a PrintSupport header (the program
# does not load Qt's print support before a print).
#   tests/layers/check_includes.sh [TOP [QT_HEADERS]]   (default: the tree this script is in)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
qt_headers=${2:-}
cd "$top"

windows=(shell display lesson cycle statement printing)

# The folders a file may include from, one per line.
allowed_folders() {
    local file=$1 folder=${1%%/*}
    case $file in
    shell/main.cpp) printf '%s\n' resources/artwork toolkit "${windows[@]}" ;;
    resources/artwork/*) echo resources/artwork ;;
    resources/tools/*) echo resources/artwork ;;
    toolkit/printsupport/*) printf '%s\n' toolkit/printsupport toolkit/PrintBackend.h ;;
    toolkit/*) printf '%s\n' toolkit resources/artwork ;;
    *.h) printf '%s\n' "$folder" toolkit resources/artwork ;;
    *) printf '%s\n' toolkit resources/artwork "${windows[@]}" ;;
    esac
}

# The layer folder an included name belongs to, or nothing for a name of no layer.
included_folder() {
    case $1 in
    resources/artwork/*) echo resources/artwork ;;
    toolkit/printsupport/*) echo toolkit/printsupport ;;
    toolkit/PrintBackend.h) echo toolkit/PrintBackend.h ;;
    */*) echo "${1%%/*}" ;;
    esac
}

# The Qt module below the toolkit that a header such as <QWidget> or <QtWidgets/QLabel>
# belongs to, or nothing.
toolkit_only_module() {
    local name=$1 module
    [ -n "$qt_headers" ] || return 0
    for module in QtWidgets QtPrintSupport; do
        if [[ $name == "$module" || $name == "$module"/* || -f $qt_headers/$module/$name ]]; then
            echo "$module"
            return 0
        fi
    done
}

# Allowed: a folder that holds the included name, or the very file named.
folder_holds() {
    local allowed=$1 folder=$2
    [ "$allowed" = "$folder" ] && return 0
    case $allowed/ in
    toolkit/) [ "$folder" = toolkit/PrintBackend.h ] ;;
    *) return 1 ;;
    esac
}

is_window_file() {
    [ "$1" != shell/main.cpp ] && [[ " ${windows[*]} " == *" ${1%%/*} "* ]]
}

faults=0
while IFS= read -r file; do
    if is_window_file "$file" || [[ $file == toolkit/* && $file != toolkit/printsupport/* ]]; then
        while IFS=: read -r line name; do
            module=$(toolkit_only_module "$name")
            if [ -n "$module" ] && is_window_file "$file"; then
                echo "$file:$line: a window includes <$name> of $module instead of the toolkit"
                faults=$((faults + 1))
            elif [ "$module" = QtPrintSupport ]; then
                echo "$file:$line: <$name> of QtPrintSupport outside the toolkit's print module"
                faults=$((faults + 1))
            fi
        done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$file" |
            sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1:\2/')
    fi
    mapfile -t allowed < <(allowed_folders "$file")
    while IFS=: read -r line name; do
        # Qt's generated meta-object code, included by a source file of its own folder.
        [[ $name == *.moc || $name == moc_*.cpp ]] && continue
        folder=$(included_folder "$name")
        if [ -z "$folder" ]; then
            echo "$file:$line: \"$name\" is not named from the top of the tree"
            faults=$((faults + 1))
            continue
        fi
        ok=0
        for a in "${allowed[@]}"; do
            folder_holds "$a" "$folder" && ok=1
        done
        if ((!ok)); then
            if [ "$folder" = toolkit/printsupport ]; then
                echo "$file:$line: \"$name\" is in the print module, opened at run time, never included"
            elif [[ $file == *.h && " ${windows[*]} " == *" $folder "* ]]; then
                echo "$file:$line: a window's header includes another window's \"$name\""
            else
                echo "$file:$line: \"$name\" is above the layer of $file"
            fi
            faults=$((faults + 1))
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
        sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(find resources/artwork resources/tools toolkit "${windows[@]}" -type f \
    \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((faults)); then
    echo "check_includes: $faults include(s) against the layers"
    exit 1
fi
echo "check_includes: every include goes downward"
