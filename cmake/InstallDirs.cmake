# Where `cmake --install` and the package put things, set before the sources so that the program
# can find its installed sample: the standard GNU folders under the prefix, and the sample's own.
include(GNUInstallDirs)
set(PARTSPRITE_SAMPLE_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/partsprite/sample)
set(PARTSPRITE_SAMPLE_FOLDER ${CMAKE_INSTALL_FULL_DATADIR}/partsprite/sample)
set(PARTSPRITE_DOC_FOLDER ${CMAKE_INSTALL_FULL_DOCDIR})
# The sample seen from the installed programs' folder, so that a tree installed under another
# prefix than the configured one, or unpacked from the package anywhere, still finds its own.
file(RELATIVE_PATH PARTSPRITE_SAMPLE_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${PARTSPRITE_SAMPLE_FOLDER})
