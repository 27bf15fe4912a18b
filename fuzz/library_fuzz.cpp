// The library's public interface called in any order: the input is a list of calls on four
// games (made from a state or from ticks, given keys and answers, copied, moved, moved from,
// ended, read, written down as a record and read back). Whatever the order, nothing crashes and
// every refusal is one the header names (NoGame, GameEnded, std::invalid_argument,
// std::out_of_range); every screen is 25 rows of at most 80 cells with the cursor on it; and every
// game is, call for call, the game that its seed and the keys it was given make when they are
// played again from the start, also after copies (which are taken up at a checkpoint, not played
// from the start) and moves.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numenhold/numenhold.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using numenhold::Game;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The fuzzer's bytes, read as the calls' choices; past their end, zeros.
class Choices {
  public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        }
        return value;
    }
    std::string bytes() {
        std::string text;
        for (std::size_t length = byte() % 24; length > 0 && !empty(); --length) {
            text += static_cast<char>(byte());
        }
        return text;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// How a game came to be where it is: its seed and every call that the game took.
struct History {
    bool fromTicks = false;
    std::uint32_t seed = 0;
    std::vector<std::string> bursts;
    bool inputEnded = false;
};

// A game beside its history; `game` is empty until the slot is first given a game, and holds
// a moved-from game once a move took its game away (then `history` is empty too).
struct Slot {
    std::optional<Game> game;
    std::optional<History> history;
};

Game gameOf(const History& history) {
    return history.fromTicks ? Game::fromTicks(history.seed) : Game::fromState(history.seed);
}

std::string positionOf(const Game& game) {
    std::string text;
    for (const std::string& row : game.screen()) {
        require(row.size() <= static_cast<std::size_t>(numenhold::kScreenColumns));
        text += row + "\n";
    }
    const numenhold::Cursor cursor = game.cursor();
    require((cursor.row >= 1 && cursor.row <= numenhold::kScreenRows && cursor.column >= 1 &&
             cursor.column <= numenhold::kScreenColumns) ||
            (cursor.row == numenhold::kScreenRows - 1 && cursor.column == 0));
    require(game.questions() >= 1);
    require(game.ended() == game.ending().has_value());
    text += std::to_string(cursor.row) + " " + std::to_string(cursor.column) + " " +
            std::to_string(game.questions()) + " " +
            std::to_string(game.ending() ? static_cast<int>(*game.ending()) : -1) + "\n";
    for (const auto& [name, value] : game.fields()) {
        text += std::string(name) + " " + std::to_string(value) + "\n";
    }
    return text;
}

// The game against the same seed and keys played again from the start, which takes them all.
void requireAsPlayedAgain(const Slot& slot) {
    if (!slot.history) {
        return;
    }
    try {
        Game again = gameOf(*slot.history);
        for (const std::string& burst : slot.history->bursts) {
            again.key(burst);
        }
        if (slot.history->inputEnded) {
            again.endInput();
        }
        require(positionOf(*slot.game) == positionOf(again));
    } catch (...) {
        std::abort();
    }
}

// One call, on the slot `at` (and `other` for copies and moves). A call that the game refuses
// throws, and changes nothing.
void call(std::uint8_t which, Slot& at, Slot& other, Choices& choices) {
    Game* game = at.game ? &*at.game : nullptr;
    switch (which % 12) {
        case 0: {
            History history{false, choices.word(), {}, false};
            at.game = gameOf(history);
            at.history = std::move(history);
            return;
        }
        case 1: {
            History history{true, choices.word() % 1600000, {}, false};
            at.game = gameOf(history);  // beyond the day: std::invalid_argument
            at.history = std::move(history);
            return;
        }
        case 2:
            if (game) {
                std::string keys = choices.bytes();
                game->key(keys);
                at.history->bursts.push_back(std::move(keys));
            }
            return;
        case 3:
            if (game) {
                const std::string text = choices.bytes();
                game->answer(text);
                at.history->bursts.push_back(text + "\r");
            }
            return;
        case 4:
            if (game) {
                game->endInput();
                at.history->inputEnded = true;
            }
            return;
        case 5:
            if (game) {
                // A copy, or the game read back from its record (also once ended); and the
                // record with one byte changed, which is refused or reads back as some game.
                const std::uint8_t how = choices.byte();
                Game copy = how % 2 == 0 ? game->copy() : Game::fromRecord(game->record());
                require(positionOf(copy) == positionOf(*game));
                if (how % 4 == 3) {
                    std::string changed = game->record();
                    changed[choices.word() % changed.size()] ^=
                        static_cast<char>(choices.byte() | 1);
                    try {
                        (void)positionOf(Game::fromRecord(changed));
                    } catch (const std::invalid_argument&) {
                    }
                }
                other.game = std::move(copy);
                other.history = at.history;
            }
            return;
        case 6:
            if (game && &at != &other) {
                other.game = std::move(*game);
                other.history = std::exchange(at.history, std::nullopt);
            } else if (game) {
                Game& self = *game;
                self = std::move(*game);  // a game moved into itself stays as it was
            }
            return;
        case 7:
            if (game) {
                Game taken(std::move(*game));
                std::optional<History> history = std::exchange(at.history, std::nullopt);
                other.game = std::move(taken);
                other.history = std::move(history);
            }
            return;
        case 8:
            if (game) {
                (void)game->row(static_cast<int>(choices.byte() % 28) - 1);
            }
            return;
        case 9:
            if (game) {
                const std::string_view names[] = {"food", "civilians", "choice", "gold", ""};
                (void)game->field(names[choices.byte() % std::size(names)]);
            }
            return;
        case 10:
            if (game) {
                (void)game->takeChangedRows();
                (void)game->keysToReplay();
                require(game->question().has_value() != game->ended());
                (void)game->lost();
                (void)game->turn();
            }
            return;
        default:
            if (game) {
                (void)positionOf(*game);
                requireAsPlayedAgain(at);
            }
            return;
    }
}

// Making a game and moving one are never refused; every other call on a moved-from game is,
// with NoGame. A refusal of the game itself leaves the history as it was.
void callRefused(std::uint8_t which, Slot& at, Slot& other, Choices& choices) {
    const bool movedFrom = at.game && !at.history;
    const bool makesOrMoves = which % 12 <= 1 || which % 12 == 6 || which % 12 == 7;
    try {
        call(which, at, other, choices);
        require(!movedFrom || makesOrMoves);
    } catch (const numenhold::NoGame&) {
        require(movedFrom && !makesOrMoves);
    } catch (const numenhold::GameEnded&) {
        require(!movedFrom && at.game->ended());
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Choices choices(data, size);
    std::array<Slot, 4> slots;
    for (int calls = 0; calls < 400 && !choices.empty(); ++calls) {
        const std::uint8_t which = choices.byte();
        const std::uint8_t places = choices.byte();
        callRefused(which, slots[places % 4], slots[(places / 4) % 4], choices);
    }
    for (const Slot& slot : slots) {
        if (slot.game && slot.history) {
            requireAsPlayedAgain(slot);
        }
    }
    return 0;
}
