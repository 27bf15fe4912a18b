// The library's game: a program run behind the public interface, which shows none of the
// game's own types, and the record of the keys that lets a copy replay them.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "library/questions.hpp"
#include "numenhold/numenhold.hpp"
#include "play/program_run.hpp"

namespace numenhold {
namespace {

struct NamedField {
    std::string_view name;
    float GameState::*field;
};

// In the order of forEachField.
constexpr std::array<NamedField, 43> kFields{{
    {"civilians", &GameState::civilians},
    {"farmers", &GameState::farmers},
    {"doctors", &GameState::doctors},
    {"soldiers", &GameState::soldiers},
    {"woodcutters", &GameState::woodcutters},
    {"firefighters", &GameState::firefighters},
    {"followers", &GameState::followers},
    {"start_followers", &GameState::startFollowers},
    {"food", &GameState::food},
    {"wood", &GameState::wood},
    {"trees", &GameState::trees},
    {"fields", &GameState::fields},
    {"houses", &GameState::houses},
    {"energy", &GameState::energy},
    {"happiness", &GameState::happiness},
    {"belief", &GameState::belief},
    {"fear", &GameState::fear},
    {"fear_of_you", &GameState::fearOfYou},
    {"growth", &GameState::growth},
    {"last_loss", &GameState::lastLoss},
    {"food_mood", &GameState::foodMood},
    {"plague_fear", &GameState::plagueFear},
    {"plague", &GameState::plague},
    {"drought", &GameState::drought},
    {"raiders", &GameState::raiders},
    {"fire", &GameState::fire},
    {"tree_plague", &GameState::treePlague},
    {"forest_change", &GameState::forestChange},
    {"fire_spread", &GameState::fireSpread},
    {"monster_health", &GameState::monsterHealth},
    {"monster_strength", &GameState::monsterStrength},
    {"monster_victims", &GameState::monsterVictims},
    {"worked_fields", &GameState::workedFields},
    {"soldiers_left", &GameState::soldiersLeft},
    {"raid_kills", &GameState::raidKills},
    {"woodcut_turns", &GameState::woodcutTurns},
    {"victim_job", &GameState::victimJob},
    {"amount", &GameState::amount},
    {"choice", &GameState::choice},
    {"happiness_term", &GameState::happinessTerm},
    {"belief_term_a", &GameState::beliefTermA},
    {"belief_term_b", &GameState::beliefTermB},
    {"extra_loss", &GameState::extraLoss},
}};

Ending endingOf(RunEnd end) {
    switch (end) {
        case RunEnd::kQuit:
            return Ending::kQuit;
        case RunEnd::kErrorReport:
            return Ending::kErrorReport;
        case RunEnd::kInputEnded:
            break;
    }
    return Ending::kInputEnded;
}

}  // namespace

struct Game::Run {
    explicit Run(Seed from) : seed(from), program(from) {}

    Seed seed;
    ProgramRun program;
    // Every burst of bytes fed so far, for a copy to feed again.
    std::vector<std::string> bursts;
};

Game::Game(std::unique_ptr<Run> run) : run_(std::move(run)) {}
Game::Game(Game&&) noexcept = default;
Game& Game::operator=(Game&&) noexcept = default;
Game::~Game() = default;

Game Game::fromState(std::uint32_t state) {
    return Game(std::make_unique<Run>(Seed{Seed::Kind::kState, state}));
}

Game Game::fromTicks(std::uint32_t ticks) {
    if (ticks >= kTicksPerDay) {
        throw std::invalid_argument("the ticks since midnight are 0 to 1573039");
    }
    return Game(std::make_unique<Run>(Seed{Seed::Kind::kTicks, ticks}));
}

void Game::key(std::string_view bytes) {
    if (ended()) {
        throw GameEnded();
    }
    run_->bursts.emplace_back(bytes);
    run_->program.feed(bytes);
}

void Game::answer(std::string_view text) {
    for (const char c : text) {
        if (c < 32 || c > 126) {
            throw std::invalid_argument("an answer is printable ASCII text");
        }
    }
    // Enter as a terminal sends it.
    std::string keys(text);
    keys += '\r';
    key(keys);
}

void Game::endInput() {
    if (ended()) {
        throw GameEnded();
    }
    run_->program.endInput();
}

bool Game::ended() const {
    return run_->program.ended();
}

std::optional<Ending> Game::ending() const {
    if (const std::optional<RunEnd> end = run_->program.end()) {
        return endingOf(*end);
    }
    return std::nullopt;
}

std::uint64_t Game::questions() const {
    return run_->program.questions();
}

std::string Game::row(int row) const {
    if (row < 1 || row > kScreenRows) {
        throw std::out_of_range("the screen's rows are 1 to 25");
    }
    return run_->program.screen().rowText(row);
}

std::array<std::string, kScreenRows> Game::screen() const {
    std::array<std::string, kScreenRows> rows;
    for (int r = 1; r <= kScreenRows; ++r) {
        rows[static_cast<std::size_t>(r - 1)] = run_->program.screen().rowText(r);
    }
    return rows;
}

Cursor Game::cursor() const {
    const Screen& screen = run_->program.screen();
    return {screen.cursorRow(), screen.cursorColumn()};
}

std::uint32_t Game::takeChangedRows() {
    return run_->program.takeChangedRows();
}

const std::vector<std::string_view>& Game::fieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const NamedField& named : kFields) {
            all.push_back(named.name);
        }
        return all;
    }();
    return names;
}

float Game::field(std::string_view name) const {
    for (const NamedField& named : kFields) {
        if (named.name == name) {
            return run_->program.state().*named.field;
        }
    }
    throw std::out_of_range("no quantity of the world is called " + std::string(name));
}

std::vector<std::pair<std::string_view, float>> Game::fields() const {
    std::vector<std::pair<std::string_view, float>> all;
    all.reserve(kFields.size());
    for (const NamedField& named : kFields) {
        all.emplace_back(named.name, run_->program.state().*named.field);
    }
    return all;
}

Game Game::copy() const {
    if (ended()) {
        throw GameEnded();
    }
    auto run = std::make_unique<Run>(run_->seed);
    for (const std::string& burst : run_->bursts) {
        run->program.feed(burst);
    }
    run->bursts = run_->bursts;
    return Game(std::move(run));
}

bool Game::seededFromTicks() const {
    return run_->seed.kind == Seed::Kind::kTicks;
}

std::uint32_t Game::seedValue() const {
    return run_->seed.value;
}

std::vector<std::string> Game::keyRecord() const {
    return run_->bursts;
}

std::optional<Question> Game::question() const {
    if (ended()) {
        return std::nullopt;
    }
    return publicQuestion(run_->program.question());
}

bool Game::lost() const {
    return run_->program.lost();
}

std::uint64_t Game::turn() const {
    return run_->program.turns();
}

}  // namespace numenhold
