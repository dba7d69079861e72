# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the launcher for the prefix being installed to: it finds the data folder from its own
# place, and names the settings folder that the data folder's links lead to, which is only
# known when installing (cmake --install --prefix, or the package's /etc). Included by the
# install script with lucimal_launcher_template, lucimal_bindir, lucimal_datadir and
# lucimal_confdir set, relative to the prefix or absolute.
foreach(dir lucimal_bindir lucimal_datadir lucimal_confdir)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()

file(RELATIVE_PATH LUCIMAL_DATA_FROM_BIN "${lucimal_bindir}" "${lucimal_datadir}")
# One word for the shell, whatever the folder's name holds.
string(REPLACE "'" "'\\''" LUCIMAL_SETTINGS_DIR "${lucimal_confdir}")
set(LUCIMAL_SETTINGS_DIR "'${LUCIMAL_SETTINGS_DIR}'")

set(launcher "$ENV{DESTDIR}${lucimal_bindir}/lucimal-launcher")
message(STATUS "Installing: ${launcher}")
configure_file("${lucimal_launcher_template}" "${launcher}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${launcher}")
