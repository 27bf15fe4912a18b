# The Python module `numenhold` (pybind11), built when pybind11 and Python's headers are found:
# build/python/numenhold.*.so, which `PYTHONPATH=build/python python3` imports. Installed only
# when asked for, into the interpreter's site packages below the prefix:
#   cmake --install build --component python --prefix PREFIX
# Not in the sanitizer builds, whose module the interpreter could not load without their
# runtime, nor in cross builds.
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

pybind11_add_module(numenhold_python MODULE src/library/python_module.cpp)
target_link_libraries(numenhold_python PRIVATE numenhold_library)
set_target_properties(numenhold_python PROPERTIES OUTPUT_NAME numenhold
  LIBRARY_OUTPUT_DIRECTORY ${NUMENHOLD_PYTHON_DIR})

execute_process(COMMAND ${Python_EXECUTABLE} -c
  "import sysconfig; print(sysconfig.get_path('platlib', vars={'platbase': '.', 'base': '.'}))"
  OUTPUT_VARIABLE numenhold_python_site OUTPUT_STRIP_TRAILING_WHITESPACE)
install(TARGETS numenhold_python LIBRARY DESTINATION ${numenhold_python_site}
  COMPONENT python EXCLUDE_FROM_ALL)

if(NUMENHOLD_TESTS)
  add_test(NAME python_module
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${NUMENHOLD_PYTHON_DIR}
            NUMENHOLD_REPLAY=$<TARGET_FILE:numenhold-replay>
            NUMENHOLD_REFERENCE=${PROJECT_SOURCE_DIR}/tests/reference
            ${Python_EXECUTABLE} -m unittest discover -s ${PROJECT_SOURCE_DIR}/tests/python -v)
  add_test(NAME python_installed
    COMMAND ${PROJECT_SOURCE_DIR}/tests/python/installed_test.sh ${CMAKE_COMMAND}
            ${PROJECT_BINARY_DIR} ${Python_EXECUTABLE} ${numenhold_python_site})
  # The tournaments (python/numenhold/tournament/), over the built module through the stand-in
  # package in tests/python/shim/. The Dask ones are skipped where dask.distributed is missing,
  # unless NUMENHOLD_REQUIRE_DASK is set (scripts/test sets it).
  set(numenhold_tournament_env
    PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/python/shim:${PROJECT_SOURCE_DIR}/tests/python
    NUMENHOLD_MODULE_DIR=${NUMENHOLD_PYTHON_DIR}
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
endif()
