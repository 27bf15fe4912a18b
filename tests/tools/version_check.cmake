# The files that name the release but are read as they stand, before CMake or without it, name
# the same one as project() in CMakeLists.txt: pip reads pyproject.toml, npm package.json and its
# lock, `man -l` the manual page, the packaging the changelog, and the library's example asks
# for the version it was written against. (The C++ sources take it from numenhold/version.hpp,
# which CMake writes; the metainfo and the manual page's heading have tests of their own.)
#
#   cmake -DVERSION=0.73 -DSOURCE=. -P tests/tools/version_check.cmake

cmake_minimum_required(VERSION 3.25)
# npm's versions have three parts: 0.73 is 0.73.0 there.
string(REGEX MATCHALL "[0-9]+" parts "${VERSION}")
list(LENGTH parts part_count)
set(npm_version ${VERSION})
if(part_count EQUAL 2)
  set(npm_version ${VERSION}.0)
endif()
string(REPLACE "." "\\." version_pattern "${VERSION}")
string(REPLACE "." "\\." npm_pattern "${npm_version}")

set(faults "")
# expect(FILE WHAT REGEX): FILE holds a line matching REGEX, where WHAT says what it names.
function(expect file what regex)
  file(STRINGS ${SOURCE}/${file} hits REGEX "${regex}")
  if(NOT hits)
    set(faults "${faults}\n  ${file}: ${what} is not ${VERSION}" PARENT_SCOPE)
  endif()
endfunction()

expect(pyproject.toml "the Python package's version" "^version = \"${version_pattern}\"$")
expect(package.json "the npm package's version" "^  \"version\": \"${npm_pattern}\",$")
expect(package-lock.json "the lock's version" "^  \"version\": \"${npm_pattern}\",$")
expect(package-lock.json "the lock's root package's version" "^      \"version\": \"${npm_pattern}\",$")
expect(doc/numenhold.6 "what --version prints" "^\\.B numenhold ${version_pattern}$")
expect(examples/cpp/CMakeLists.txt "the version the example asks for"
  "^find_package\\(numenhold ${version_pattern} REQUIRED\\)$")
# The newest release heading, the first.
file(STRINGS ${SOURCE}/CHANGELOG.md newest REGEX "^## [^ ]+ \\(" LIMIT_COUNT 1)
if(NOT newest MATCHES "^## ${version_pattern} \\(")
  set(faults "${faults}\n  CHANGELOG.md: the newest release, ${newest}, is not ${VERSION}")
endif()

if(faults)
  message(FATAL_ERROR "Files that name another version than project()'s ${VERSION}:${faults}")
endif()
message(STATUS "Every file names version ${VERSION}")
