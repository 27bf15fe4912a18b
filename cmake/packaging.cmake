# Installing the game and building its Debian package.
#
# Install components:
#   game    (the default) the game in the binary directory and its manual page in section 6.
#   debian  the game as Debian lays out games: the program in games/ beside bin/ (/usr/games in
#           the package) and the manual page compressed. The package is made of it.
#   replay  numenhold-replay, a tool for developers; never installed unless asked for with
#           `cmake --install build --component replay`.
#
# `cmake --build build --target package` builds numenhold_<version>_<arch>.deb in build/.

include(GNUInstallDirs)

set(NUMENHOLD_MAN_PAGE ${PROJECT_SOURCE_DIR}/doc/numenhold.6)

install(TARGETS numenhold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${NUMENHOLD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

install(TARGETS numenhold-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT replay EXCLUDE_FROM_ALL)

# Debian policy: games go to /usr/games, and manual pages are compressed with gzip -9n (-n
# leaves the name and time stamp out, so the compressed page does not change between builds).
install(TARGETS numenhold RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
find_program(NUMENHOLD_GZIP gzip)
if(NUMENHOLD_GZIP)
  set(NUMENHOLD_MAN_PAGE_GZ ${PROJECT_BINARY_DIR}/doc/numenhold.6.gz)
  add_custom_command(
    OUTPUT ${NUMENHOLD_MAN_PAGE_GZ}
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMENHOLD_MAN_PAGE} ${PROJECT_BINARY_DIR}/doc/numenhold.6
    COMMAND ${NUMENHOLD_GZIP} -9nf ${PROJECT_BINARY_DIR}/doc/numenhold.6
    DEPENDS ${NUMENHOLD_MAN_PAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(numenhold_man_page ALL DEPENDS ${NUMENHOLD_MAN_PAGE_GZ})
  install(FILES ${NUMENHOLD_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT debian EXCLUDE_FROM_ALL)
else()
  install(FILES ${NUMENHOLD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(NUMENHOLD_PACKAGE_MAINTAINER "Numenhold maintainers <maintainers@numenhold.invalid>"
    CACHE STRING "Maintainer field of the Debian package: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numenhold)
set(CPACK_PACKAGE_CONTACT ${NUMENHOLD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based strategy game: rule a small people as their god")
set(CPACK_PACKAGE_DESCRIPTION
    "Numenhold is a single-player strategy game for a text terminal. You are a
god ruling a small people of civilians, farmers, doctors, soldiers,
woodcutters and firefighters, and you answer every question with a number.
Each turn your people eat and harvest, are born and die, fell the forest and
build houses, and face plagues, raiders, droughts, fires and a monster. The
game is lost when no followers are left.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package holds the debian component only, as one package named after the game.
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(NUMENHOLD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NUMENHOLD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # What dpkg-shlibdeps finds for a build with the Debian 12 toolchain.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5)")
endif()

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build/" "/build-[^/]*/" "/out/"
  "/node_modules/")

include(CPack)

if(NUMENHOLD_TESTS)
  set(packaging_tests ${PROJECT_SOURCE_DIR}/tests/packaging)
  add_test(NAME install_prefix
    COMMAND ${packaging_tests}/install_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR})
  add_test(NAME deb_package
    COMMAND ${packaging_tests}/deb_package_test.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  add_test(NAME man_page
    COMMAND ${packaging_tests}/man_page_test.sh ${NUMENHOLD_MAN_PAGE} ${PROJECT_VERSION})
  set_tests_properties(install_prefix deb_package man_page PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77)
endif()
