# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# The links of the two folders the program can run in, which reads its files by bare name:
#   - the data folder links each of the teacher's files to its copy in the settings folder,
#     so that an installed program reads the teacher's version;
#   - the data folder's shipped/ folder, which holds those files as shipped, links each
#     picture to the data folder, so that a copy without the settings folder runs there.
# Included by the install script with lucimal_conffiles, lucimal_pictures, lucimal_datadir
# and lucimal_confdir set, the folders relative to the prefix or absolute.
foreach(dir lucimal_datadir lucimal_confdir)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()

# A macro, so that the link joins the install manifest of the including script.
macro(lucimal_install_link target link)
    message(STATUS "Installing: ${link} -> ${target}")
    get_filename_component(lucimal_link_folder "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${lucimal_link_folder}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endmacro()

foreach(name ${lucimal_conffiles})
    # Absolute: the link goes from /usr to /etc, and stays right when staged.
    lucimal_install_link("${lucimal_confdir}/${name}" "$ENV{DESTDIR}${lucimal_datadir}/${name}")
endforeach()
foreach(name ${lucimal_pictures})
    # Relative: within the data folder, so that the copy can be unpacked or moved anywhere.
    lucimal_install_link("../${name}" "$ENV{DESTDIR}${lucimal_datadir}/shipped/${name}")
endforeach()
