# The game as a web page: the core compiled to WebAssembly with the browser's front end, and the
# page around it, with the terminal widget copied in so that the page needs nothing from
# elsewhere. Everything the page loads ends up in page/ of the build directory.
set(NUMENHOLD_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(NUMENHOLD_NODE_MODULES ${CMAKE_SOURCE_DIR}/node_modules CACHE PATH
  "Where npm ci put the page's packages (the terminal widget)")

# Emscripten's default stack has shrunk over its versions (64 KiB since 3.1.27, Debian 13's
# 3.1.69 among them); the game keeps a few large values on its stack, so every WebAssembly
# program here asks for the 5 MiB that older versions gave. TOTAL_STACK is the name both the old
# and the new versions know.
add_link_options(-sTOTAL_STACK=5242880)

# The core in WebAssembly's 128-bit SIMD, which every current browser runs. The plague's vector
# kernel (src/game/plague/) needs it: without it the lanes' vectors are taken apart into plain
# numbers, the same results three times slower, so the parse refuses to compile there.
target_compile_options(numenhold_game PRIVATE -msimd128)
target_compile_options(numenhold_numerics PRIVATE -msimd128)

add_executable(numenhold-web
  src/entries/web_main.cpp
  src/platform/web/page_bridge.cpp
  src/platform/terminal_renderer.cpp
  src/platform/system_clock.cpp
)
target_link_libraries(numenhold-web PRIVATE numenhold_core)
target_link_options(numenhold-web PRIVATE
  -sMODULARIZE
  -sEXPORT_ES6
  -sEXPORT_NAME=createNumenhold
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  # What the runtime may read from the module object: what page.js passes in, and
  # noExitRuntime, which since Emscripten 3.1.47 the runtime keeps only when this list names it.
  # Without it the runtime takes main's first wait for a key for the end of the program and
  # ignores every later key.
  -sINCOMING_MODULE_JS_API=page,locateFile,print,printErr,noExitRuntime
)
set_target_properties(numenhold-web PROPERTIES
  OUTPUT_NAME numenhold
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${NUMENHOLD_PAGE_DIR}
)

# Where the page's "Source" link goes. There is no home page yet: a placeholder in the reserved
# .invalid domain, like the one in the AppStream metainfo, until there is one.
set(NUMENHOLD_SOURCE_URL "https://numenhold.invalid/" CACHE STRING
  "Address of the game's source, linked from the page")

set(page_sources page.js page_ui.js page.css manifest.webmanifest)
set(page_outputs)
foreach(file ${page_sources})
  add_custom_command(
    OUTPUT ${NUMENHOLD_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/web/${file}
            ${NUMENHOLD_PAGE_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/${file}
    VERBATIM)
  list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/${file})
endforeach()

# The game's icon: the SVG itself for the browser's tab and for the app where an SVG will do,
# and the PNG sizes that installing as an app asks for, made from it here.
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/numenhold.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/numenhold.svg
          ${NUMENHOLD_PAGE_DIR}/numenhold.svg
  DEPENDS ${CMAKE_SOURCE_DIR}/data/numenhold.svg
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/numenhold.svg)
find_program(NUMENHOLD_RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 192 512)
  add_custom_command(
    OUTPUT ${NUMENHOLD_PAGE_DIR}/icon-${size}.png
    COMMAND ${NUMENHOLD_RSVG_CONVERT} --width=${size} --height=${size}
            --output=${NUMENHOLD_PAGE_DIR}/icon-${size}.png ${CMAKE_SOURCE_DIR}/data/numenhold.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/data/numenhold.svg
    VERBATIM)
  list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/icon-${size}.png)
endforeach()

# The licence beside the page, as text that any host shows in the browser.
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${NUMENHOLD_PAGE_DIR}/LICENSE.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/LICENSE.txt)

# index.html with its "How to play" panel made from the manual page, so that the two say the
# same: the manual's sections on the game, its menu and dialogs, and its keys.
find_program(NUMENHOLD_NODE NAMES node nodejs REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/index.html
  ${CMAKE_BINARY_DIR}/page-sources/index.html @ONLY)
# Then its Content-Security-Policy, with the hash of its inline script as built.
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/index.html
  COMMAND ${NUMENHOLD_NODE} ${CMAKE_SOURCE_DIR}/tools/man_page_help.mjs
          ${CMAKE_SOURCE_DIR}/doc/numenhold.6 ${CMAKE_BINARY_DIR}/page-sources/index.html
          ${CMAKE_BINARY_DIR}/page-sources/index-help.html
          "DESCRIPTION=The game" "MENU AND DIALOGS=The menu and the dialogs" "KEYS=Keys"
  COMMAND ${NUMENHOLD_NODE} ${CMAKE_SOURCE_DIR}/tools/page_policy.mjs
          ${CMAKE_BINARY_DIR}/page-sources/index-help.html ${NUMENHOLD_PAGE_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/numenhold.6 ${CMAKE_BINARY_DIR}/page-sources/index.html
          ${CMAKE_SOURCE_DIR}/tools/man_page_help.mjs ${CMAKE_SOURCE_DIR}/tools/page_policy.mjs
  COMMENT "Making the page's How to play panel from the manual page, and its policy"
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/index.html)

set(xterm_package ${NUMENHOLD_NODE_MODULES}/@xterm/xterm)
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/xterm.js ${NUMENHOLD_PAGE_DIR}/xterm.css
  COMMAND ${CMAKE_COMMAND} -DPACKAGE=${xterm_package} -DPAGE=${NUMENHOLD_PAGE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/vendor_xterm.cmake
  DEPENDS ${xterm_package}/lib/xterm.mjs ${xterm_package}/css/xterm.css
          ${CMAKE_SOURCE_DIR}/cmake/vendor_xterm.cmake
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/xterm.js ${NUMENHOLD_PAGE_DIR}/xterm.css)

# The service worker, which keeps every other file of the page for playing offline, named for
# the release and for what the files hold (tools/page_worker.mjs).
set(page_kept ${page_outputs} ${NUMENHOLD_PAGE_DIR}/numenhold.js
  ${NUMENHOLD_PAGE_DIR}/numenhold.wasm)
set(page_kept_names)
foreach(file ${page_kept})
  get_filename_component(name ${file} NAME)
  list(APPEND page_kept_names ${name})
endforeach()
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/service-worker.js
  COMMAND ${NUMENHOLD_NODE} ${CMAKE_SOURCE_DIR}/tools/page_worker.mjs
          ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js
          ${NUMENHOLD_PAGE_DIR}/service-worker.js ${PROJECT_VERSION} ${NUMENHOLD_PAGE_DIR}
          ${page_kept_names}
  DEPENDS ${page_kept} $<TARGET_FILE:numenhold-web>
          ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js
          ${CMAKE_SOURCE_DIR}/tools/page_worker.mjs
  COMMENT "Making the page's service worker"
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/service-worker.js)

add_custom_target(numenhold-page ALL DEPENDS ${page_outputs})
add_dependencies(numenhold-page numenhold-web)

# The page to put on a web site: numenhold-<version>-web.zip, one folder of the page's files
# with relative addresses only, so that any static host serves it as it is, at its top or in a
# subfolder.
set(NUMENHOLD_WEB_ZIP ${CMAKE_BINARY_DIR}/numenhold-${PROJECT_VERSION}-web.zip)
# With a README for whoever puts it on a site.
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/README.txt
  ${CMAKE_BINARY_DIR}/page-sources/README.txt @ONLY)
set(page_files ${page_outputs} ${NUMENHOLD_PAGE_DIR}/numenhold.js ${NUMENHOLD_PAGE_DIR}/numenhold.wasm
  ${CMAKE_BINARY_DIR}/page-sources/README.txt)
add_custom_command(
  OUTPUT ${NUMENHOLD_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DZIP=${NUMENHOLD_WEB_ZIP} -DFOLDER=numenhold-${PROJECT_VERSION}-web
          "-DFILES=${page_files}" -DSTAGING=${CMAKE_BINARY_DIR}/zip-staging
          -P ${CMAKE_SOURCE_DIR}/cmake/web_zip.cmake
  DEPENDS ${page_files} $<TARGET_FILE:numenhold-web> ${CMAKE_SOURCE_DIR}/cmake/web_zip.cmake
  COMMENT "Packing the page into numenhold-${PROJECT_VERSION}-web.zip"
  VERBATIM)
add_custom_target(numenhold-web-zip ALL DEPENDS ${NUMENHOLD_WEB_ZIP})
add_dependencies(numenhold-web-zip numenhold-page)

# The replay tool and the soak compiled to WebAssembly as well, to run under Node.js
# (node/numenhold-replay.js, node/numenhold-soak.js): the reference games and soak summaries
# must come out exactly as on x86-64. The WebAssembly is inside the script, so that Node needs
# no fetch of a file.
# Node's standard streams are bytes already, as on POSIX.
add_executable(numenhold-replay-node tools/replay.cpp tools/replay_main.cpp
  src/platform/posix/descriptor_io.cpp src/platform/posix/standard_streams.cpp)
target_include_directories(numenhold-replay-node PRIVATE tools)
add_executable(numenhold-soak-node tools/soak.cpp src/platform/posix/standard_streams.cpp)
# The benchmarks' turns timed by the clock, as the page's WebAssembly plays them.
add_executable(numenhold-plague-times-node bench/plague_times.cpp)
# The hunt for slow plague turns, as the page plays them.
add_executable(numenhold-plague-hunt-node bench/plague_hunt.cpp bench/parse_floor.cpp)
target_include_directories(numenhold-plague-hunt-node PRIVATE tools)
foreach(tool replay soak plague-times plague-hunt)
  target_link_libraries(numenhold-${tool}-node PRIVATE numenhold_core)
  target_link_options(numenhold-${tool}-node PRIVATE
    -sENVIRONMENT=node -sNODERAWFS -sSINGLE_FILE -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH)
  set_target_properties(numenhold-${tool}-node PROPERTIES
    OUTPUT_NAME numenhold-${tool}
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node
  )
endforeach()

# The same two plague benchmarks for a browser's page, which bench/plague_page.mjs loads in
# headless Chromium: the WebAssembly beside the script, fetched and compiled as the page's own is,
# and the arguments and the printing handed in by the page that loads them (bench-page/).
add_executable(numenhold-plague-times-web bench/plague_times.cpp)
add_executable(numenhold-plague-hunt-web bench/plague_hunt.cpp bench/parse_floor.cpp)
target_include_directories(numenhold-plague-hunt-web PRIVATE tools)
# The plague times replay the farming games they take their turns from.
include(${CMAKE_CURRENT_LIST_DIR}/reference_games.cmake)
foreach(target numenhold-plague-times-node numenhold-plague-times-web)
  numenhold_use_reference_games(${target})
endforeach()
foreach(tool plague-times plague-hunt)
  target_link_libraries(numenhold-${tool}-web PRIVATE numenhold_core)
  target_link_options(numenhold-${tool}-web PRIVATE
    -sENVIRONMENT=web -sMODULARIZE -sEXPORT_ES6 -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH
    -sFILESYSTEM=0)
  set_target_properties(numenhold-${tool}-web PROPERTIES
    OUTPUT_NAME numenhold-${tool}
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-page
  )
endforeach()
