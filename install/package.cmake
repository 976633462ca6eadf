# The Debian package orvello_VERSION_ARCH.deb, made by CPack from the installed build laid
# out for Debian (package_layout.cmake): everything of the program in /usr/lib/orvello,
# commands in /usr/bin, the desktop entry and icon in /usr/share. The package root is made
# by the target orvello_package_root; `scripts/dev package` then runs cpack.
set(ORVELLO_PACKAGE_ROOT ${CMAKE_BINARY_DIR}/package-root)
add_custom_target(orvello_package_root
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package-stage ${ORVELLO_PACKAGE_ROOT}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${CMAKE_BINARY_DIR}/package-stage
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_BINARY_DIR}/package-stage -DOUT=${ORVELLO_PACKAGE_ROOT}
          -DSOURCE=${CMAKE_CURRENT_LIST_DIR} -DSTRIP=${CMAKE_STRIP} -P ${CMAKE_CURRENT_LIST_DIR}/package_layout.cmake
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvello")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Commuted values of pensions and annuities for actuaries")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${ORVELLO_PACKAGE_ROOT};/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvello developers <orvello@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ORVELLO_PACKAGE_ROOT}/usr/lib/orvello)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orvello values annuities and pensions (term certain, single and joint life) with the\n shipped mortality tables, prints valuation reports, and carries desktop utilities.\n Includes the desktop program, its installer and the headless tools pensiro-value and\n pensiro-dat.")
include(CPack)
