# The Windows download: `cmake --build build-windows --target package` makes
# numenhold-<version>-win64.zip with one folder, numenhold-<version>-win64/, holding
# numenhold.exe, README.txt and LICENSE.txt, the two texts with CR LF line ends so that every
# Notepad shows their lines. README.txt is made from the manual page at build time (how to play,
# the menu and its dialogs) around what only Windows has (starting it, its keys and options).
# The .exe carries the icon and the version information, from the project's version.

include(${CMAKE_CURRENT_LIST_DIR}/icon.cmake)
find_program(NUMENHOLD_ICOTOOL icotool)
if(NOT NUMENHOLD_RSVG_CONVERT OR NOT NUMENHOLD_ICOTOOL)
  message(FATAL_ERROR "The Windows build draws its icon with rsvg-convert and icotool (Debian's "
    "librsvg2-bin and icoutils): scripts/ensure-deps windows installs them.")
endif()

# The icon at the sizes Explorer and the taskbar ask for; the largest kept as PNG inside.
set(icon_pngs)
foreach(size 16 24 32 48 64 128)
  numenhold_icon_png(${size} png)
  list(APPEND icon_pngs ${png})
endforeach()
numenhold_icon_png(256 icon_png_256)
set(NUMENHOLD_ICO ${PROJECT_BINARY_DIR}/windows/numenhold.ico)
add_custom_command(
  OUTPUT ${NUMENHOLD_ICO}
  COMMAND ${NUMENHOLD_ICOTOOL} --create --output=${NUMENHOLD_ICO} ${icon_pngs}
          --raw=${icon_png_256}
  DEPENDS ${icon_pngs} ${icon_png_256}
  COMMENT "Making the Windows icon"
  VERBATIM)

enable_language(RC)
set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND version_parts 0)
  else()
    list(APPEND version_parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version_parts "," NUMENHOLD_RC_VERSION)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/numenhold.rc.in
               ${PROJECT_BINARY_DIR}/windows/numenhold.rc @ONLY)
target_sources(numenhold PRIVATE ${PROJECT_BINARY_DIR}/windows/numenhold.rc)
# The program is made in src/: the resource's need of the icon is told there, and the icon is
# made here, by a target of this folder, before the program.
add_custom_target(numenhold_windows_icon DEPENDS ${NUMENHOLD_ICO})
set_source_files_properties(${PROJECT_BINARY_DIR}/windows/numenhold.rc TARGET_DIRECTORY numenhold
  PROPERTIES OBJECT_DEPENDS ${NUMENHOLD_ICO})
add_dependencies(numenhold numenhold_windows_icon)

set(NUMENHOLD_WINDOWS_README ${PROJECT_BINARY_DIR}/windows/README.txt)
add_custom_command(
  OUTPUT ${NUMENHOLD_WINDOWS_README}
  COMMAND ${CMAKE_COMMAND} -DMAN_PAGE=${PROJECT_SOURCE_DIR}/doc/numenhold.6
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
          -DOUTPUT=${NUMENHOLD_WINDOWS_README} -DVERSION=${PROJECT_VERSION}
          "-DSECTIONS=DESCRIPTION=How to play|MENU AND DIALOGS=The menu and its questions"
          -DLINE_END=CRLF -P ${PROJECT_SOURCE_DIR}/cmake/man_page_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/numenhold.6 ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
          ${PROJECT_SOURCE_DIR}/cmake/man_page_text.cmake
  COMMENT "Writing README.txt from the manual page"
  VERBATIM)
add_custom_target(numenhold_windows_readme ALL DEPENDS ${NUMENHOLD_WINDOWS_README})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt "${licence}")

install(TARGETS numenhold RUNTIME DESTINATION . COMPONENT game)
install(FILES ${NUMENHOLD_WINDOWS_README} ${PROJECT_BINARY_DIR}/windows/LICENSE.txt
        DESTINATION . COMPONENT game)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME numenhold)
set(CPACK_PACKAGE_FILE_NAME numenhold-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(NUMENHOLD_TESTS AND CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME windows_zip
    COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/windows_zip_test.sh ${CMAKE_CPACK_COMMAND}
            ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:numenhold-replay>)
  set_tests_properties(windows_zip PROPERTIES LABELS packaging TIMEOUT 300)
endif()
