# Install layout: the executable in bin/, the modules it loads when first needed (the sound output) in
# lib/almanest/modules/, the shipped read-only files (the build copies them beside the built executable) in
# share/almanest/, where the installed program looks for them from its own folder; the manual page, and the
# copyright and changelog in the form Debian keeps them in share/doc/almanest/, and the package's lintian
# overrides.
install(TARGETS almanest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS almanest-audio LIBRARY DESTINATION ${ALMANEST_MODULE_INSTALL_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/almanest)

# The Debian revision of this version's package.
set(ALMANEST_DEBIAN_REVISION 1)
set(ALMANEST_DEBIAN_VERSION ${PROJECT_VERSION}-${ALMANEST_DEBIAN_REVISION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)

# Compressed as Debian wants them: gzip at its best, without a name or time stamp, so the bytes stay the same.
set(ALMANEST_COMPRESSED_DOCS)
foreach(pair "${CMAKE_BINARY_DIR}/packaging/changelog.Debian|changelog.Debian.gz"
             "${CMAKE_SOURCE_DIR}/docs/man/almanest.1|almanest.1.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${compressed}
    COMMAND gzip -9 -n -c ${source} > ${CMAKE_BINARY_DIR}/packaging/${compressed}
    DEPENDS ${source} VERBATIM)
  list(APPEND ALMANEST_COMPRESSED_DOCS ${CMAKE_BINARY_DIR}/packaging/${compressed})
endforeach()
add_custom_target(almanest_docs ALL DEPENDS ${ALMANEST_COMPRESSED_DOCS})

install(FILES ${CMAKE_BINARY_DIR}/packaging/almanest.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/almanest)
# What lintian is told to accept in this package, and why (in the file).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME almanest)
