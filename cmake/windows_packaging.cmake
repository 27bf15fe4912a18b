# The Windows download: `cmake --build build-windows --target package` makes
# numenhold-<version>-win64.zip with numenhold.exe, README.txt and LICENSE.txt side by side, the
# two texts with CR LF line ends so that every Notepad shows their lines.
foreach(text README LICENSE)
  if(text STREQUAL README)
    set(source ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt)
  else()
    set(source ${PROJECT_SOURCE_DIR}/LICENSE)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${PROJECT_BINARY_DIR}/windows/${text}.txt "${content}")
endforeach()

install(TARGETS numenhold RUNTIME DESTINATION . COMPONENT game)
install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt ${PROJECT_BINARY_DIR}/windows/LICENSE.txt
        DESTINATION . COMPONENT game)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME numenhold)
set(CPACK_PACKAGE_FILE_NAME numenhold-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(NUMENHOLD_TESTS AND CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME windows_zip
    COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/windows_zip_test.sh ${CMAKE_CPACK_COMMAND}
            ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:numenhold-replay>)
  set_tests_properties(windows_zip PROPERTIES LABELS packaging TIMEOUT 300)
endif()
