// Numenhold as a library: whole games driven by keys, with the screen and the world to read.
//
// A Game is one program run of the game, exactly as the terminal plays it, from a seed: it waits
// at its first question as soon as it is made, and every key or answer given to it runs the game
// on to its next question. Games are independent of each other (no global state), cheap
// (a few kilobytes, however long they are played) and fast (microseconds a question), so a
// program can play many side by side.
//
//     numenhold::Game game = numenhold::Game::fromState(12345);
//     game.answer("");          // the title screen
//     game.answer("");          // the introduction
//     std::cout << game.row(1); // "Events:"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numenhold/version.hpp"     // kLibraryVersion
#include "numenhold/vocabulary.hpp"  // kScreenRows, kScreenColumns, kLastTick, Ending

namespace numenhold {

// The questions the game asks, each by the screen that asks it (doc/library.md shows them).
enum class Question {
    kTitle,                   // the title screen
    kIntroduction,            // the beta release's notes
    kEvents,                  // the events screen that opens each turn
    kEventsAgain,             // the events shown again (main menu answer 4)
    kMainMenu,                // below the status: continue, reassign, build, events, quit
    kReassignFrom,            // reassignment: the occupation to take followers from
    kReassignAmount,          //   how many
    kReassignTo,              //   the occupation to make them
    kReassignConfirm,         //   "correct?"
    kReassignTooFew,          //   "(ERROR To few ...)"
    kReassignTooManyDoctors,  //   "(ERROR You can't have more than 99 doctors.)"
    kSpell,                   // the spells (main menu answer 6)
    kBuildWhat,               // building: a house, a field, or back
    kBuildAmount,             //   how many
    kBuildTooLittleWood,      //   "To little wood"
    kQuit,                    // go back, restart or quit
    kGameOver,                // "Game Over you lose": restart or quit
};
inline constexpr int kQuestionCount = 17;

// The question's name in snake case: "title", "main_menu", "reassign_from", "game_over", ...
std::string_view questionName(Question question);

// Row 1 to 25, column 1 to 80; column 0 in row 24 when the last line is full.
struct Cursor {
    int row;
    int column;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

// A key or an answer given to a game that has ended, or a copy of it.
class GameEnded : public std::logic_error {
  public:
    GameEnded() : std::logic_error("the game has ended") {}
};

// A call on a Game that holds no game: one that a move took its game from.
class NoGame : public std::logic_error {
  public:
    NoGame() : std::logic_error("this Game holds no game: it was moved from") {}
};

// A Game always holds one game, except after it was moved from: a moved-from Game holds none,
// and every member function that is not static (key, answer, copy, ended, screen, field, ...)
// throws NoGame, until a game is moved into it. Destroying it, or assigning to it, is always
// fine.
class Game {
  public:
    // The generator set to this state: every state gives a different game.
    static Game fromState(std::uint32_t state);
    // The generator seeded as the game seeds itself from the clock, at this many ticks since
    // midnight (18.2 a second); throws std::invalid_argument beyond kLastTick.
    static Game fromTicks(std::uint32_t ticks);

    Game(Game&&) noexcept;
    Game& operator=(Game&&) noexcept;
    ~Game();

    // Bytes as a terminal sends them for the keys typed, decoded as one burst: CR or LF is
    // Enter, 8 or 127 Backspace, ESC [ D the Left arrow, a lone ESC at the end the Escape key.
    void key(std::string_view bytes);
    // Types the text (printable ASCII only, else std::invalid_argument) and Enter.
    void answer(std::string_view text);
    // The keys have run out: the game ends as after a quit (Ending::kInputEnded).
    void endInput();
    // key, answer and endInput throw GameEnded once the game has ended.

    bool ended() const;
    std::optional<Ending> ending() const;
    // Questions asked so far, the one waiting included.
    std::uint64_t questions() const;

    // A row as shown (1 to 25), trailing blanks removed; std::out_of_range for another row.
    std::string row(int row) const;
    std::array<std::string, kScreenRows> screen() const;
    Cursor cursor() const;
    // The rows changed since the last call (row r is bit r - 1), then forgets them.
    std::uint32_t takeChangedRows();

    // The world's 43 quantities by name ("food", "civilians", "fear_of_you", ...), in the
    // game's order.
    static const std::vector<std::string_view>& fieldNames();
    // One quantity; std::out_of_range for a name that is none.
    float field(std::string_view name) const;
    std::vector<std::pair<std::string_view, float>> fields() const;

    // A new game in the same position. The game writes its position down (a few kilobytes)
    // whenever it waits at the events screen or the main menu after a turn has passed, or after
    // 64 keys; a copy is taken up there and replays the keys given since (about a microsecond
    // a key), so it costs tens of microseconds however long the game. Throws GameEnded after
    // the end.
    Game copy() const;
    // The keys a copy made now would replay: fewer than 64 at the events screen and the main
    // menu, once the game has reached them; in a dialog, also the keys typed there so far.
    std::size_t keysToReplay() const;

    // How the game was made: fromTicks (true) or fromState (false), and the value given.
    bool seededFromTicks() const;
    std::uint32_t seedValue() const;
    // The game written down as bytes (a few kilobytes: its seed, the position it last wrote
    // down and the keys given since), and a game read back from them in the same position,
    // ended or not: what pickling keeps. fromRecord throws std::invalid_argument for bytes
    // that are no such record; it checks their form, not that some play led there.
    std::string record() const;
    static Game fromRecord(std::string_view record);

    // The question that waits; nothing once the game has ended.
    std::optional<Question> question() const;
    // The people are gone: "Game Over you lose" was shown and no new game has started since.
    // It stays true when the answer to the game over question quits (ending() then says how);
    // a restart clears it at the new game's title.
    bool lost() const;
    // Turns played in the current game (since its introduction; a restart counts from 0).
    std::uint64_t turn() const;

    // The quantities under the name the Python module gives them (fields() came first, and
    // "fields" is also one of the quantities).
    static const std::vector<std::string_view>& quantityNames() { return fieldNames(); }
    float quantity(std::string_view name) const { return field(name); }
    std::vector<std::pair<std::string_view, float>> quantities() const { return fields(); }

  private:
    struct Run;
    explicit Game(std::unique_ptr<Run> run);
    // The run, or NoGame for a moved-from game.
    Run& live() const;
    std::unique_ptr<Run> run_;
};

}  // namespace numenhold
