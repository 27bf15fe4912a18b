# The farming games among the reference games, built into the programs that replay them (the
# benchmarks take their plague turns from them): they need no file where they run, whether from
# another folder, under Node.js or in a browser's page. Configuring again follows a change of the
# keys; the header is written only when they have changed.
include_guard(GLOBAL)

set(numenhold_reference_games_dir ${CMAKE_BINARY_DIR}/reference_games)
file(GLOB numenhold_farming_games CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/../tests/reference/games/farming_*.keys)
set(arrays "")
set(entries "")
foreach(game IN LISTS numenhold_farming_games)
  get_filename_component(name ${game} NAME)
  string(MAKE_C_IDENTIFIER ${name} id)
  file(READ ${game} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "inline constexpr unsigned char k_${id}[] = {${bytes}};\n")
  string(APPEND entries
    "    {\"${name}\", {reinterpret_cast<const char*>(k_${id}), sizeof k_${id}}},\n")
endforeach()
file(CONFIGURE OUTPUT ${numenhold_reference_games_dir}/reference_games.hpp CONTENT [[
// Made by cmake/reference_games.cmake: the keys of tests/reference/games/farming_*.keys.
#pragma once

#include <string_view>

namespace numenhold::referenceGames {

struct Game {
    const char* name;
    std::string_view keys;
};

@arrays@
inline const Game kGames[] = {
@entries@};

}  // namespace numenhold::referenceGames
]] @ONLY)

# The program includes "reference_games.hpp".
function(numenhold_use_reference_games target)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/reference_games)
endfunction()
