# What `cmake --install` puts under the prefix, and the Debian package made of it: the three
# programs, the sample data they start on, the description of the data files and the manual pages.
install(TARGETS partsprite partsprite-tool partsprite-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PARTSPRITE_SAMPLE_DATA_DIR}/data.dat ${PARTSPRITE_SAMPLE_DATA_DIR}/charparts.txt
              ${PARTSPRITE_SAMPLE_DATA_DIR}/sprits.txt DESTINATION ${PARTSPRITE_SAMPLE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/formats.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The pages are written by hand in man(7) roff under docs/man; the build fills in the version and
# the installed folders and compresses them, as Debian keeps its manual pages.
set(man_pages partsprite.1 partsprite-tool.1 partsprite-edit.1 charparts.txt.5 sprits.txt.5 animations.txt.5 pivots.txt.5 variants.txt.5)
set(man_folder ${CMAKE_BINARY_DIR}/man)
foreach(page ${man_pages})
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${man_folder}/${page} @ONLY)
    # -n leaves the name and time out of the archive, so the package depends on the text alone.
    add_custom_command(
        OUTPUT ${man_folder}/${page}.gz
        COMMAND gzip -9 -n -f -k ${man_folder}/${page}
        DEPENDS ${man_folder}/${page}
        VERBATIM)
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${man_folder}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    list(APPEND compressed_pages ${man_folder}/${page}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})

# scripts/package: a .deb of the same install tree, whose dependencies dpkg-shlibdeps reads off
# the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME partsprite)
set(CPACK_PACKAGE_VENDOR "partsprite")
set(CPACK_PACKAGE_CONTACT "partsprite maintainers <maintainers@partsprite.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "character sprites composed of parts cut from sprite sheets")
set(CPACK_PACKAGE_DESCRIPTION
    "partsprite shows a sprite made of reusable parts over a background, animates
it and lets you drag it. partsprite-tool checks its data files
and draws sprites into pictures without a window; partsprite-edit composes
sprites from the catalogue's parts with the mouse. The sample data and manual
pages for the programs and both text formats are included.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Folders as Debian's own packages have them, whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
include(CPack)
