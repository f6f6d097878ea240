# Install layout: the executable in bin/ and the shipped read-only files (the build copies them beside the
# built executable) in share/almanest/, where the installed program looks for them from its own folder.
install(TARGETS almanest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/almanest)
