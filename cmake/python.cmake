# The Python package `numenhold` (python/numenhold/ around the pybind11 module `_numenhold`),
# built when pybind11 and Python's headers are found: build/python/numenhold/, which
# `PYTHONPATH=build/python python3` imports. Installed only when asked for:
#   cmake --install build --component python --prefix PREFIX
# puts it into the directory below PREFIX that the interpreter searches by itself (worked out at
# install time by cmake/python_site.py: /usr/local, ~/.local, a venv, /usr). `pip install .`
# (pyproject.toml, setup.py) builds the same module with this file and installs it as a package
# pip knows. Not in the sanitizer builds, whose module the interpreter could not load without
# their runtime, nor in cross builds.
set(NUMENHOLD_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)
if(NUMENHOLD_SANITIZE OR NUMENHOLD_FUZZ OR CMAKE_CROSSCOMPILING)
  return()
endif()
find_package(Python 3.9 COMPONENTS Interpreter Development.Module QUIET)
if(Python_FOUND)
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 CONFIG QUIET)
endif()
if(NOT pybind11_FOUND)
  message(STATUS "Numenhold: no Python module (needs pybind11 and Python's headers: "
    "scripts/ensure-deps test)")
  return()
endif()
message(STATUS "Numenhold: the Python module, for ${Python_EXECUTABLE}")

pybind11_add_module(numenhold_python MODULE src/library/python_module.cpp
  src/library/python_game.cpp
  src/library/python_bots.cpp)
target_link_libraries(numenhold_python PRIVATE numenhold_library)
# The bindings' own headers (src/library/python_*.hpp), by their path from src/ as every header.
target_include_directories(numenhold_python PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(numenhold_python PROPERTIES OUTPUT_NAME _numenhold
  LIBRARY_OUTPUT_DIRECTORY ${NUMENHOLD_PYTHON_DIR}/numenhold)

# The package's Python files beside the module, so that the build tree imports as installed.
set(numenhold_python_files __init__.py _numenhold.pyi py.typed env.py tournament/__init__.py
  tournament/__main__.py tournament/engine.py tournament/play.py tournament/results.py
  tournament/strategies.py)
set(numenhold_python_copies)
foreach(file IN LISTS numenhold_python_files)
  add_custom_command(OUTPUT ${NUMENHOLD_PYTHON_DIR}/numenhold/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/python/numenhold/${file}
            ${NUMENHOLD_PYTHON_DIR}/numenhold/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/python/numenhold/${file} VERBATIM)
  list(APPEND numenhold_python_copies ${NUMENHOLD_PYTHON_DIR}/numenhold/${file})
endforeach()
add_custom_target(numenhold_python_files ALL DEPENDS ${numenhold_python_copies})
add_dependencies(numenhold_python numenhold_python_files)

# The directory is the install prefix's, known only when installing.
install(CODE "
  execute_process(COMMAND \"${Python_EXECUTABLE}\" \"${PROJECT_SOURCE_DIR}/cmake/python_site.py\"
    \"\${CMAKE_INSTALL_PREFIX}\" OUTPUT_VARIABLE numenhold_site OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE numenhold_site_result)
  if(NOT numenhold_site_result EQUAL 0 OR numenhold_site STREQUAL \"\")
    message(FATAL_ERROR \"no site directory below \${CMAKE_INSTALL_PREFIX}\")
  endif()
  file(INSTALL DESTINATION \"\${numenhold_site}\" TYPE DIRECTORY FILES
    \"${NUMENHOLD_PYTHON_DIR}/numenhold\" FILES_MATCHING PATTERN \"*.py\" PATTERN \"*.pyi\"
    PATTERN \"py.typed\" PATTERN \"_numenhold*\" PATTERN \"__pycache__\" EXCLUDE)
  " COMPONENT python EXCLUDE_FROM_ALL)

if(NUMENHOLD_TESTS)
  add_test(NAME python_module
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${NUMENHOLD_PYTHON_DIR}
            NUMENHOLD_REPLAY=$<TARGET_FILE:numenhold-replay>
            NUMENHOLD_REFERENCE=${PROJECT_SOURCE_DIR}/tests/reference
            ${Python_EXECUTABLE} -m unittest discover -s ${PROJECT_SOURCE_DIR}/tests/python -v)
  add_test(NAME python_installed
    COMMAND ${PROJECT_SOURCE_DIR}/tests/python/installed_test.sh ${CMAKE_COMMAND}
            ${PROJECT_BINARY_DIR} ${Python_EXECUTABLE})
  add_test(NAME python_pip
    COMMAND ${PROJECT_SOURCE_DIR}/tests/python/pip_test.sh ${PROJECT_SOURCE_DIR}
            ${Python_EXECUTABLE})
  # The tournaments (python/numenhold/tournament/), from the package as built. The Dask ones are skipped where dask.distributed is missing,
  # unless NUMENHOLD_REQUIRE_DASK is set (scripts/test sets it).
  set(numenhold_tournament_env
    PYTHONPATH=${NUMENHOLD_PYTHON_DIR}:${PROJECT_SOURCE_DIR}/tests/python
    NUMENHOLD_REPLAY=$<TARGET_FILE:numenhold-replay>)
  add_test(NAME python_tournament
    COMMAND ${CMAKE_COMMAND} -E env ${numenhold_tournament_env}
            ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/python/tournament_test.py -v)
  add_test(NAME python_tournament_dask
    COMMAND ${CMAKE_COMMAND} -E env ${numenhold_tournament_env}
            ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/python/tournament_dask_test.py -v)
  set_tests_properties(python_module PROPERTIES LABELS unit TIMEOUT 300)
  set_tests_properties(python_tournament PROPERTIES LABELS unit TIMEOUT 300)
  set_tests_properties(python_tournament_dask PROPERTIES LABELS "unit;dask" TIMEOUT 300
    SKIP_RETURN_CODE 77)
  set_tests_properties(python_installed PROPERTIES LABELS packaging TIMEOUT 120)
  set_tests_properties(python_pip PROPERTIES LABELS packaging TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
