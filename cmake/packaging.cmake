# The Debian package of the Linux build: the program and its manual page, as
# `cmake --install` puts them, under /usr. `cpack -G DEB` in a build folder
# makes it; scripts/release makes it together with the Windows zip.
set(CPACK_PACKAGE_NAME trivert)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Converts ASCII vertex lists into triangle scene fragments for a ray tracer")
set(CPACK_PACKAGE_CONTACT "trivert maintainers <maintainers@users.noreply.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The shared libraries the program links are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
