# Writes the Debian changelog of the package from CHANGELOG.md:
#
#   cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=numenhold
#         -DMAINTAINER="Name <mail>" -P debian_changelog.cmake
#
# A release heading `## 0.73 (2026-12-24)` becomes `numenhold (0.73) unstable; urgency=medium`,
# its bullets `- text` become `  * text` (continuation lines indented to match), and the entry
# closes with the maintainer and the release date at noon UTC. Backquotes are dropped. A
# release's `### Beyond the Debian package` and its bullets stay out: they tell of what the
# package does not hold (the replay tool, the page, the other downloads).

foreach(variable CHANGELOG OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${variable}=...")
  endif()
endforeach()

# RFC 5322 date of a calendar day; the weekday by Sakamoto's method.
function(rfc_date year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  math(EXPR day_number "${day}")
  if(day_number LESS 10)
    set(day_number "0${day_number}")
  endif()
  set(${out} "${weekday_name}, ${day_number} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
set(text "")
set(trailer "")
set(entries 0)
set(beyond FALSE)
foreach(line IN LISTS lines)
  string(REPLACE "`" "" line "${line}")
  if(line STREQUAL "### Beyond the Debian package")
    set(beyond TRUE)
  elseif(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    set(version ${CMAKE_MATCH_1})
    rfc_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
    string(APPEND text "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
    math(EXPR entries "${entries} + 1")
    set(beyond FALSE)
  elseif(entries EQUAL 0 OR beyond)
    # The introduction above the first release.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${CHANGELOG}: a line that is neither a release heading nor part of a "
      "bullet: ${line}")
  endif()
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "${CHANGELOG} holds no release heading like ## 0.73 (2026-12-24)")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${OUTPUT}" "${text}${trailer}")
