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

# The plague's vector kernel in WebAssembly's 128-bit SIMD, which every current browser runs.
target_compile_options(numenhold_numerics PRIVATE -msimd128)

add_executable(numenhold-web
  src/platform/web/web_main.cpp
  src/platform/web/page_bridge.cpp
  src/platform/web/page_keys.cpp
  src/platform/terminal_renderer.cpp
  src/platform/system_clock.cpp
)
target_link_libraries(numenhold-web PRIVATE numenhold_core)
target_link_options(numenhold-web PRIVATE
  -sASYNCIFY
  # The deepest wait for a key is a dialog inside the turn loop; the saved stack stays small.
  -sASYNCIFY_STACK_SIZE=16384
  -sMODULARIZE
  -sEXPORT_ES6
  -sEXPORT_NAME=createNumenhold
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sINCOMING_MODULE_JS_API=page,locateFile,print,printErr
)
set_target_properties(numenhold-web PROPERTIES
  OUTPUT_NAME numenhold
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${NUMENHOLD_PAGE_DIR}
)

set(page_sources index.html page.js page.css)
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

set(xterm_package ${NUMENHOLD_NODE_MODULES}/@xterm/xterm)
add_custom_command(
  OUTPUT ${NUMENHOLD_PAGE_DIR}/xterm.js ${NUMENHOLD_PAGE_DIR}/xterm.css
  COMMAND ${CMAKE_COMMAND} -DPACKAGE=${xterm_package} -DPAGE=${NUMENHOLD_PAGE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/vendor_xterm.cmake
  DEPENDS ${xterm_package}/lib/xterm.mjs ${xterm_package}/css/xterm.css
          ${CMAKE_SOURCE_DIR}/cmake/vendor_xterm.cmake
  VERBATIM)
list(APPEND page_outputs ${NUMENHOLD_PAGE_DIR}/xterm.js ${NUMENHOLD_PAGE_DIR}/xterm.css)

add_custom_target(numenhold-page ALL DEPENDS ${page_outputs})
add_dependencies(numenhold-page numenhold-web)

# The replay tool and the soak compiled to WebAssembly as well, to run under Node.js
# (node/numenhold-replay.js, node/numenhold-soak.js): the reference games and soak summaries
# must come out exactly as on x86-64. The WebAssembly is inside the script, so that Node needs
# no fetch of a file.
add_executable(numenhold-replay-node tools/replay.cpp tools/replay_main.cpp)
target_include_directories(numenhold-replay-node PRIVATE tools)
add_executable(numenhold-soak-node tools/soak.cpp)
foreach(tool replay soak)
  target_link_libraries(numenhold-${tool}-node PRIVATE numenhold_core)
  target_link_options(numenhold-${tool}-node PRIVATE
    -sENVIRONMENT=node -sNODERAWFS -sSINGLE_FILE -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH)
  set_target_properties(numenhold-${tool}-node PROPERTIES
    OUTPUT_NAME numenhold-${tool}
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node
  )
endforeach()
