// Many games stepped together: one call gives every game its answer, and the games are played
// on several threads at once. Each game is still a numenhold::Game of its own.
//
//     numenhold::Batch batch = numenhold::Batch::fromStates({1, 2, 3, 4}, 2);
//     batch.answer({"", "", "", ""});  // every title screen
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numenhold/numenhold.hpp"

namespace numenhold {

class Batch {
  public:
    // The games, played by `threads` threads (the caller's own among them); 0 is one for each
    // hardware thread. Never more threads than games.
    explicit Batch(std::vector<Game> games, unsigned threads = 0);
    // A game for each generator state (Game::fromState).
    static Batch fromStates(const std::vector<std::uint32_t>& states, unsigned threads = 0);
    Batch(Batch&&) noexcept;
    Batch& operator=(Batch&&) noexcept;
    ~Batch();

    std::size_t size() const;
    unsigned threads() const;
    // Game i, to read (or to play alone between two steps of the batch).
    Game& game(std::size_t i);
    const Game& game(std::size_t i) const;

    // Game i gets answers[i] as Game::answer does, or nothing when it is std::nullopt; one
    // answer for each game, else std::invalid_argument. Everything is checked before any game
    // moves: an answer that is not printable ASCII is std::invalid_argument, an answer for a game
    // that has ended GameEnded, and then no game has been given anything.
    void answer(const std::vector<std::optional<std::string>>& answers);
    // The same with bytes, as Game::key.
    void key(const std::vector<std::optional<std::string>>& bytes);

  private:
    struct Pool;
    void step(const std::vector<std::optional<std::string>>& input, bool typed);

    std::vector<Game> games_;
    std::unique_ptr<Pool> pool_;
};

}  // namespace numenhold
