# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the desktop entry for the prefix being installed to. Included by the
# install script with lucimal_desktop_template, lucimal_desktop_name,
# lucimal_bindir and lucimal_datadir set.
function(lucimal_install_path out relative)
    if(IS_ABSOLUTE "${relative}")
        set(${out} "${relative}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
    endif()
endfunction()

# Desktop entry values escape a backslash as a double one.
function(lucimal_desktop_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A program path in Exec= is split at blanks and has reserved characters, so
# a prefix such as "/home/prof/Mes logiciels" needs quoting; "%" is a field code.
function(lucimal_desktop_command out path)
    string(REPLACE "%" "%%" path "${path}")
    if(path MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" path "${path}")
        set(path "\"${path}\"")
    endif()
    lucimal_desktop_string(path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

lucimal_install_path(bindir "${lucimal_bindir}")
lucimal_install_path(datadir "${lucimal_datadir}")
lucimal_desktop_command(LUCIMAL_LAUNCHER_COMMAND "${bindir}/lucimal-launcher")
lucimal_desktop_string(LUCIMAL_LAUNCHER "${bindir}/lucimal-launcher")
lucimal_desktop_string(LUCIMAL_DATA_PATH "${datadir}/lucimal")

set(entry "$ENV{DESTDIR}${datadir}/applications/${lucimal_desktop_name}")
message(STATUS "Installing: ${entry}")
configure_file("${lucimal_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
