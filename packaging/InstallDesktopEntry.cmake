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

lucimal_install_path(bindir "${lucimal_bindir}")
lucimal_install_path(datadir "${lucimal_datadir}")
set(LUCIMAL_LAUNCHER "${bindir}/lucimal-launcher")
set(LUCIMAL_DATA_PATH "${datadir}/lucimal")

set(entry "$ENV{DESTDIR}${datadir}/applications/${lucimal_desktop_name}")
message(STATUS "Installing: ${entry}")
configure_file("${lucimal_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
