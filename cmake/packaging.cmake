# Installing the game and building its Debian package.
#
# Install components:
#   game    (the default) the game in the binary directory, its manual page in section 6, its
#           desktop entry, icon and AppStream metainfo, and the licence.
#   debian  the game as Debian lays out games: the program in games/ beside bin/ (/usr/games in
#           the package), the manual page and the changelog compressed, the copyright file in
#           Debian's machine-readable format, the player's README, the desktop entry, icon
#           and metainfo, and lintian's overrides. The package is made of it.
#   replay  numenhold-replay, a tool for developers; never installed unless asked for with
#           `cmake --install build --component replay`.
#
# `cmake --build build --target package` builds numenhold_<version>_<arch>.deb in build/.

# The Windows build makes its own download, a zip (cmake/windows_packaging.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_packaging.cmake)
  return()
endif()

include(GNUInstallDirs)

set(NUMENHOLD_MAN_PAGE ${PROJECT_SOURCE_DIR}/doc/numenhold.6)
set(NUMENHOLD_APP_ID org.numenhold.numenhold)
set(NUMENHOLD_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/packaging/${NUMENHOLD_APP_ID}.desktop)
set(NUMENHOLD_METAINFO ${PROJECT_SOURCE_DIR}/packaging/${NUMENHOLD_APP_ID}.metainfo.xml)

install(TARGETS numenhold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${NUMENHOLD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${NUMENHOLD_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${NUMENHOLD_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)

install(TARGETS numenhold-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT replay EXCLUDE_FROM_ALL)

# Debian policy: games go to /usr/games. The package's program is stripped (CPACK_STRIP_FILES)
# and, as Debian's own tools do, without the .comment section, which only names the compilers.
install(TARGETS numenhold RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/numenhold\"
                  COMMAND_ERROR_IS_FATAL ANY)"
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
set(NUMENHOLD_PACKAGE_MAINTAINER "Numenhold maintainers <maintainers@numenhold.invalid>"
    CACHE STRING "Maintainer field of the Debian package: a name and an e-mail address")

# Debian policy: the manual page and the changelog are compressed with gzip -9n (-n leaves the
# name and time stamp out, so the files do not change from one build to the next). The
# changelog is made from CHANGELOG.md, in Debian's format.
find_program(NUMENHOLD_GZIP gzip)
set(NUMENHOLD_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog)
# Rewritten only when the maintainer changes, which then writes the changelog anew.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/doc/maintainer CONTENT "${NUMENHOLD_PACKAGE_MAINTAINER}\n")
add_custom_command(
  OUTPUT ${NUMENHOLD_DEBIAN_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${NUMENHOLD_DEBIAN_CHANGELOG} -DPACKAGE=${PROJECT_NAME}
          -DMAINTAINER=${NUMENHOLD_PACKAGE_MAINTAINER}
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
          ${PROJECT_BINARY_DIR}/doc/maintainer
  COMMENT "Writing the Debian changelog from CHANGELOG.md"
  VERBATIM)
set(NUMENHOLD_DOC_FILES ${NUMENHOLD_DEBIAN_CHANGELOG})
if(NUMENHOLD_GZIP)
  set(NUMENHOLD_MAN_PAGE_GZ ${PROJECT_BINARY_DIR}/doc/numenhold.6.gz)
  add_custom_command(
    OUTPUT ${NUMENHOLD_MAN_PAGE_GZ}
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMENHOLD_MAN_PAGE} ${PROJECT_BINARY_DIR}/doc/numenhold.6
    COMMAND ${NUMENHOLD_GZIP} -9nf ${PROJECT_BINARY_DIR}/doc/numenhold.6
    DEPENDS ${NUMENHOLD_MAN_PAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_command(
    OUTPUT ${NUMENHOLD_DEBIAN_CHANGELOG}.gz
    COMMAND ${NUMENHOLD_GZIP} -9nkf ${NUMENHOLD_DEBIAN_CHANGELOG}
    DEPENDS ${NUMENHOLD_DEBIAN_CHANGELOG}
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  set(NUMENHOLD_MAN_PAGE_FOR_DEBIAN ${NUMENHOLD_MAN_PAGE_GZ})
  set(NUMENHOLD_DOC_FILES ${NUMENHOLD_DEBIAN_CHANGELOG}.gz)
else()
  set(NUMENHOLD_MAN_PAGE_FOR_DEBIAN ${NUMENHOLD_MAN_PAGE})
endif()
# The player's README, made from the manual page at build time (how to play, the menu, the keys)
# around what a player of the installed game or of the Linux tarball needs to start; the
# developers' README.md stays in the source.
set(NUMENHOLD_PLAYER_README ${PROJECT_BINARY_DIR}/doc/README)
add_custom_command(
  OUTPUT ${NUMENHOLD_PLAYER_README}
  COMMAND ${CMAKE_COMMAND} -DMAN_PAGE=${NUMENHOLD_MAN_PAGE}
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/README.in
          -DOUTPUT=${NUMENHOLD_PLAYER_README} -DVERSION=${PROJECT_VERSION}
          "-DSECTIONS=DESCRIPTION=How to play|MENU AND DIALOGS=The menu and its questions|KEYS=Keys"
          -P ${PROJECT_SOURCE_DIR}/cmake/man_page_text.cmake
  DEPENDS ${NUMENHOLD_MAN_PAGE} ${PROJECT_SOURCE_DIR}/packaging/README.in
          ${PROJECT_SOURCE_DIR}/cmake/man_page_text.cmake
  COMMENT "Writing the player's README from the manual page"
  VERBATIM)
if(NUMENHOLD_GZIP)
  set(NUMENHOLD_README_FOR_DEBIAN ${PROJECT_BINARY_DIR}/doc/README.gz)
  add_custom_command(
    OUTPUT ${NUMENHOLD_README_FOR_DEBIAN}
    COMMAND ${NUMENHOLD_GZIP} -9nkf ${NUMENHOLD_PLAYER_README}
    DEPENDS ${NUMENHOLD_PLAYER_README}
    COMMENT "Compressing the player's README"
    VERBATIM)
else()
  set(NUMENHOLD_README_FOR_DEBIAN ${NUMENHOLD_PLAYER_README})
endif()
list(APPEND NUMENHOLD_DOC_FILES ${NUMENHOLD_README_FOR_DEBIAN})
# The icon for the desktop's menus (hicolor): the SVG itself, and PNG sizes drawn from it where
# rsvg-convert is at hand (scripts/ensure-deps package installs it).
include(${CMAKE_CURRENT_LIST_DIR}/icon.cmake)
set(NUMENHOLD_ICON_PNGS)
if(NUMENHOLD_RSVG_CONVERT)
  foreach(size 16 32 48 64 128 256)
    numenhold_icon_png(${size} png)
    list(APPEND NUMENHOLD_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${NUMENHOLD_APP_ID}.png COMPONENT debian EXCLUDE_FROM_ALL)
  endforeach()
else()
  message(STATUS "Numenhold: no rsvg-convert (librsvg2-bin), so the package's icon is the SVG alone")
endif()
install(FILES ${NUMENHOLD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${NUMENHOLD_APP_ID}.svg COMPONENT game)
install(FILES ${NUMENHOLD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${NUMENHOLD_APP_ID}.svg COMPONENT debian EXCLUDE_FROM_ALL)
add_custom_target(numenhold_debian_docs ALL DEPENDS ${NUMENHOLD_MAN_PAGE_FOR_DEBIAN}
                  ${NUMENHOLD_DOC_FILES} ${NUMENHOLD_ICON_PNGS})
install(FILES ${NUMENHOLD_MAN_PAGE_FOR_DEBIAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${NUMENHOLD_DOC_FILES}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${NUMENHOLD_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${NUMENHOLD_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)

# `cmake -P build/uninstall.cmake` takes away what the game and replay components install.
set(NUMENHOLD_INSTALLED_FILES
  ${CMAKE_INSTALL_BINDIR}/numenhold
  ${CMAKE_INSTALL_BINDIR}/numenhold-replay
  ${CMAKE_INSTALL_MANDIR}/man6/numenhold.6
  ${CMAKE_INSTALL_DATADIR}/applications/${NUMENHOLD_APP_ID}.desktop
  ${CMAKE_INSTALL_DATADIR}/metainfo/${NUMENHOLD_APP_ID}.metainfo.xml
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/${NUMENHOLD_APP_ID}.svg
  ${CMAKE_INSTALL_DOCDIR}/LICENSE)
set(NUMENHOLD_INSTALLED_DIRECTORIES ${CMAKE_INSTALL_DOCDIR})
string(REPLACE ";" " " NUMENHOLD_INSTALLED_FILES "${NUMENHOLD_INSTALLED_FILES}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake
               @ONLY)

# `sudo cmake --install build` leaves a manifest owned by root in the build directory, on which
# a later install by its owner would fail: each install removes the old manifest first.
install(CODE "set(numenhold_build_dir \"${PROJECT_BINARY_DIR}\")" ALL_COMPONENTS)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/replace_foreign_manifest.cmake ALL_COMPONENTS)

# The package is the same from one build to the next: every time in it (the files', the
# archive members') is the release's, noon UTC of its day in CHANGELOG.md as in the Debian
# changelog, unless SOURCE_DATE_EPOCH is set when the package is made; the compressed files
# inside carry no name or time (gzip -n), and xz, which the archives are compressed with, none
# either.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
     REGEX "^## [^ ]+ \\([0-9]+-[0-9]+-[0-9]+\\)$" LIMIT_COUNT 1)
if(NOT release_heading MATCHES "\\(([0-9]+)-0?([0-9]+)-0?([0-9]+)\\)$")
  message(FATAL_ERROR "CHANGELOG.md has no release heading `## VERSION (YYYY-MM-DD)`")
endif()
# Days since 1970-01-01 of a civil date: the year taken to start in March, so that the leap
# day ends it.
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
endif()
math(EXPR NUMENHOLD_RELEASE_EPOCH
     "(${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
       + (153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1 - 719468) * 86400 + 43200")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} @NUMENHOLD_RELEASE_EPOCH@)\nendif()\n"
     @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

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
# No home page yet: a placeholder in the reserved .invalid domain, like the maintainer address.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://numenhold.invalid/)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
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

# The Linux download of a static build (NUMENHOLD_STATIC): `cmake --build build-static --target
# linux_tarball` makes numenhold-<version>-linux-<processor>.tar.gz, one folder of that name with
# the game (stripped, as in the package), its manual page, the player's README and the licence,
# every time in it the release's.
if(NUMENHOLD_STATIC)
  set(NUMENHOLD_TARBALL_NAME numenhold-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(NUMENHOLD_TARBALL ${PROJECT_BINARY_DIR}/${NUMENHOLD_TARBALL_NAME}.tar.gz)
  set(stage ${PROJECT_BINARY_DIR}/tarball)
  set(folder ${stage}/${NUMENHOLD_TARBALL_NAME})
  string(REGEX REPLACE "^## [^ ]+ \\(([0-9-]+)\\)$" "\\1" release_day "${release_heading}")
  add_custom_command(
    OUTPUT ${NUMENHOLD_TARBALL}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --remove-section=.comment $<TARGET_FILE:numenhold>
            ${folder}/numenhold
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMENHOLD_MAN_PAGE} ${folder}/numenhold.6
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMENHOLD_PLAYER_README} ${folder}/README
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${folder}/LICENSE
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cfz ${NUMENHOLD_TARBALL}
            --format=gnutar "--mtime=${release_day} 12:00:00 UTC" ${NUMENHOLD_TARBALL_NAME}
    DEPENDS numenhold ${NUMENHOLD_MAN_PAGE} ${NUMENHOLD_PLAYER_README} ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Making the Linux download ${NUMENHOLD_TARBALL_NAME}.tar.gz"
    VERBATIM)
  add_custom_target(linux_tarball DEPENDS ${NUMENHOLD_TARBALL})
endif()

if(NUMENHOLD_TESTS)
  set(packaging_tests ${PROJECT_SOURCE_DIR}/tests/packaging)
  add_test(NAME install_prefix
    COMMAND ${packaging_tests}/install_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}
            ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DOCDIR})
  if(NUMENHOLD_STATIC)
    # A static build makes the Linux download, not the Debian package, whose game Debian links
    # with its shared libraries.
    add_test(NAME linux_tarball
      COMMAND ${packaging_tests}/linux_tarball_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
              ${NUMENHOLD_TARBALL} ${NUMENHOLD_TARBALL_NAME} ${PROJECT_SOURCE_DIR}
              $<TARGET_FILE:numenhold-replay> $<TARGET_FILE:numenhold-soak> ${PROJECT_VERSION})
    set_tests_properties(linux_tarball PROPERTIES LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 900)
  endif()
  set(packaging_test_names install_prefix)
  if(NOT NUMENHOLD_STATIC)
    add_test(NAME deb_package
      COMMAND ${packaging_tests}/deb_package_test.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
    add_test(NAME deb_reproducible
      COMMAND ${packaging_tests}/deb_reproducible_test.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_VERSION} ${NUMENHOLD_RELEASE_EPOCH})
    add_test(NAME deb_lintian
      COMMAND ${packaging_tests}/deb_lintian_test.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_VERSION})
    list(APPEND packaging_test_names deb_package deb_reproducible deb_lintian)
  endif()
  add_test(NAME man_page
    COMMAND ${packaging_tests}/man_page_test.sh ${NUMENHOLD_MAN_PAGE} ${PROJECT_VERSION})
  add_test(NAME desktop_files
    COMMAND ${packaging_tests}/desktop_files_test.sh ${NUMENHOLD_DESKTOP_ENTRY}
            ${NUMENHOLD_METAINFO} ${PROJECT_VERSION})
  add_test(NAME configure_without_test_libraries
    COMMAND ${packaging_tests}/configure_test.sh ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}
            ${CMAKE_CXX_COMPILER})
  list(APPEND packaging_test_names man_page desktop_files configure_without_test_libraries)
  # The sanitizer builds leave the fortified calls out (the sanitizers check the same calls).
  if(NUMENHOLD_HARDENING AND NOT NUMENHOLD_SANITIZE AND NOT NUMENHOLD_FUZZ AND NOT NUMENHOLD_STATIC)
    add_test(NAME deb_hardening
      COMMAND ${packaging_tests}/deb_hardening_test.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_VERSION})
    list(APPEND packaging_test_names deb_hardening)
  endif()
  # The library built with the sanitizers needs their runtime in the program that links it.
  if(NOT NUMENHOLD_SANITIZE AND NOT NUMENHOLD_FUZZ)
    add_test(NAME library_package
      COMMAND ${packaging_tests}/library_package_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
    list(APPEND packaging_test_names library_package)
    add_test(NAME library_pkg_config
      COMMAND ${packaging_tests}/pkg_config_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
              ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
    list(APPEND packaging_test_names library_pkg_config)
  endif()
  set_tests_properties(${packaging_test_names} PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
