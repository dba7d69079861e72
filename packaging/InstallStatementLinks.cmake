# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# Links each statement in the data folder to its copy in the settings folder,
# so the program, which reads bare names from the folder it runs in, finds the
# teacher's version. Included by the install script with lucimal_statements,
# lucimal_datadir and lucimal_confdir set, relative to the prefix or absolute.
foreach(dir lucimal_datadir lucimal_confdir)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()
foreach(name ${lucimal_statements})
    set(link "$ENV{DESTDIR}${lucimal_datadir}/${name}")
    message(STATUS "Installing: ${link} -> ${lucimal_confdir}/${name}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${lucimal_datadir}")
    file(REMOVE "${link}")
    # Absolute: the link goes from /usr to /etc, and stays right when staged.
    file(CREATE_LINK "${lucimal_confdir}/${name}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()
