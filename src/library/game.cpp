// The library's game: a program run behind the public interface, which shows none of the
// game's own types, and the record of the keys that lets a copy replay them.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "game/game_state.hpp"
#include "library/questions.hpp"
#include "numenhold/numenhold.hpp"
#include "play/program_run.hpp"

namespace numenhold {
namespace {

// Ties a public name to a member of the state, so that one table serves the list of names, the
// lookup of one value and the listing of all. The names are string literals, so views of them stay
// valid for the whole program.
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

// A key that does nothing at the question that waits, whatever came before: a character beyond
// the longest answer, and Backspace, Left or Escape with nothing typed. A copy need not get it.
bool changesNothing(Key key, const std::string& typed) {
    switch (key.kind) {
        case Key::Kind::kEnter:
            return false;
        case Key::Kind::kBackspace:
        case Key::Kind::kLeft:
        case Key::Kind::kEscape:
            return typed.empty();
        case Key::Kind::kCharacter:
            break;
    }
    return typed.size() >= kAnswerLimit;
}

// After this many keys since the last checkpoint, one is taken at the next question that allows
// it even when no turn has passed (answers that go round a dialog and back, a game lost and
// started again): a copy replays about this many keys at the most, besides the answers given
// in a dialog it was made in.
constexpr std::size_t kKeysBetweenCheckpoints = 64;

// A game written down as bytes (Game::record): its seed, its last checkpoint and the keys
// given since, which is all a copy needs; little-endian numbers, in this order:
//   "NHG1", the seed's kind (0 state, 1 ticks) and value (4 bytes), flags (1: a checkpoint
//   follows, 2: the last byte given was a CR, 4: the input was ended), the checkpoint (its
//   question, the 43 quantities' bits in the order of kFields, the generator, the 25 x 80
//   screen cells, the cursor's row and column and whether the line is full, the typed answer
//   as a length byte and its characters, the questions asked, the turns, the loss), then the
//   number of keys (4 bytes) and each key as its kind and its code.
// Anything else is refused whole, so that no bytes from elsewhere take a game where it cannot be.
constexpr std::string_view kRecordMagic = "NHG1";
enum RecordFlag : std::uint8_t { kHasCheckpoint = 1, kAfterCarriageReturn = 2, kInputWasEnded = 4 };

struct RecordParts {
    Seed seed;
    std::optional<RunCheckpoint> checkpoint;
    std::vector<Key> keys;
    bool afterCarriageReturn = false;
    bool inputEnded = false;
};

class RecordWriter {
  public:
    template <class Whole>
    void whole(Whole value) {
        for (std::size_t i = 0; i < sizeof(Whole); ++i) {
            bytes_ += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFFu);
        }
    }
    void text(std::string_view text) { bytes_ += text; }
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

class RecordReader {
  public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    template <class Whole>
    Whole whole() {
        const std::string_view part = take(sizeof(Whole));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(Whole); ++i) {
            value |= std::uint64_t{static_cast<std::uint8_t>(part[i])} << (8 * i);
        }
        return static_cast<Whole>(value);
    }
    std::uint8_t within(std::uint8_t least, std::uint8_t most) {
        const auto value = whole<std::uint8_t>();
        if (value < least || value > most) {
            refuse();
        }
        return value;
    }
    std::string_view take(std::size_t count) {
        if (count > bytes_.size() - at_) {
            refuse();
        }
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }
    std::size_t left() const { return bytes_.size() - at_; }
    [[noreturn]] static void refuse() {
        throw std::invalid_argument("these bytes are no record of a Numenhold game");
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::uint8_t questionByte(TurnQuestion question) {
    return static_cast<std::uint8_t>(question);
}

void writeCheckpoint(RecordWriter& out, const RunCheckpoint& at) {
    out.whole(questionByte(at.question));
    for (const NamedField& named : kFields) {
        out.whole(std::bit_cast<std::uint32_t>(at.state.*named.field));
    }
    out.whole(at.generatorState);
    for (const auto& row : at.screen.cells) {
        out.text({reinterpret_cast<const char*>(row.data()), row.size()});
    }
    out.whole(static_cast<std::uint8_t>(at.screen.row));
    out.whole(static_cast<std::uint8_t>(at.screen.column));
    out.whole(static_cast<std::uint8_t>(at.screen.lineFull));
    out.whole(static_cast<std::uint8_t>(at.typedAnswer.size()));
    out.text(at.typedAnswer);
    out.whole(at.questions);
    out.whole(at.turns);
    out.whole(static_cast<std::uint8_t>(at.lost));
}

RunCheckpoint readCheckpoint(RecordReader& in) {
    RunCheckpoint at{};
    at.question = static_cast<TurnQuestion>(
        in.within(questionByte(TurnQuestion::kEvents), questionByte(TurnQuestion::kMenu)));
    for (const NamedField& named : kFields) {
        const float value = std::bit_cast<float>(in.whole<std::uint32_t>());
        // Every quantity the game stores is finite (held at the largest single otherwise).
        if (!std::isfinite(value)) {
            RecordReader::refuse();
        }
        at.state.*named.field = value;
    }
    at.generatorState = in.whole<std::uint32_t>();
    for (auto& row : at.screen.cells) {
        const std::string_view cells = in.take(row.size());
        std::copy(cells.begin(), cells.end(), row.begin());
    }
    at.screen.row = in.within(1, kWindowRows);
    at.screen.column = in.within(1, kScreenColumns);
    at.screen.lineFull = in.within(0, 1) == 1;
    at.typedAnswer = in.take(in.whole<std::uint8_t>());
    at.questions = in.whole<std::uint64_t>();
    at.turns = in.whole<std::uint64_t>();
    at.lost = in.within(0, 1) == 1;
    return at;
}

std::string writeRecord(const RecordParts& parts) {
    RecordWriter out;
    out.text(kRecordMagic);
    out.whole(static_cast<std::uint8_t>(parts.seed.kind == Seed::Kind::kTicks ? 1 : 0));
    out.whole(parts.seed.value);
    out.whole(static_cast<std::uint8_t>((parts.checkpoint ? kHasCheckpoint : 0) |
                                        (parts.afterCarriageReturn ? kAfterCarriageReturn : 0) |
                                        (parts.inputEnded ? kInputWasEnded : 0)));
    if (parts.checkpoint) {
        writeCheckpoint(out, *parts.checkpoint);
    }
    out.whole(static_cast<std::uint32_t>(parts.keys.size()));
    for (const Key key : parts.keys) {
        out.whole(static_cast<std::uint8_t>(key.kind));
        out.whole(key.code);
    }
    return out.take();
}

RecordParts readRecord(std::string_view bytes) {
    RecordReader in(bytes);
    if (in.take(kRecordMagic.size()) != kRecordMagic) {
        RecordReader::refuse();
    }
    RecordParts parts;
    parts.seed.kind = in.within(0, 1) == 1 ? Seed::Kind::kTicks : Seed::Kind::kState;
    parts.seed.value = in.whole<std::uint32_t>();
    if (parts.seed.kind == Seed::Kind::kTicks && parts.seed.value >= kTicksPerDay) {
        RecordReader::refuse();
    }
    const std::uint8_t flags = in.within(0, kHasCheckpoint | kAfterCarriageReturn | kInputWasEnded);
    parts.afterCarriageReturn = (flags & kAfterCarriageReturn) != 0;
    parts.inputEnded = (flags & kInputWasEnded) != 0;
    if ((flags & kHasCheckpoint) != 0) {
        parts.checkpoint = readCheckpoint(in);
    }
    const auto count = in.whole<std::uint32_t>();
    if (in.left() != 2 * std::uint64_t{count}) {
        RecordReader::refuse();
    }
    parts.keys.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto kind =
            static_cast<Key::Kind>(in.within(0, static_cast<std::uint8_t>(Key::Kind::kCharacter)));
        const auto code = in.whole<std::uint8_t>();
        if (kind != Key::Kind::kCharacter && code != 0) {
            RecordReader::refuse();
        }
        parts.keys.push_back(Key{kind, code});
    }
    return parts;
}

}  // namespace

// A program run cannot be copied (its tasks are suspended coroutines), so a copy is a new run
// that is given the same keys. To keep that short at any length of game, the run's position is
// written down as a checkpoint whenever it waits at the events screen or the main menu after a
// turn has passed (a turn can take long to replay), or after kKeysBetweenCheckpoints keys; a
// copy is then taken up from the last checkpoint and replays only the keys given since.
struct Game::Run {
    Run(Seed from, const std::optional<RunCheckpoint>& at) : seed(from), checkpoint(at) {
        if (checkpoint) {
            program.emplace(*checkpoint);
        } else {
            program.emplace(seed);
        }
        generatorAtCheckpoint = program->generatorState();
    }
    // A run taken up at the checkpoint and given the keys since, as another one was (a copy, or
    // a game read back from its record).
    Run(Seed from, const std::optional<RunCheckpoint>& at, const std::vector<Key>& keys,
        bool afterCarriageReturn)
        : Run(from, at) {
        for (const Key key : keys) {
            program->feed(key);
        }
        keysSinceCheckpoint = keys;
        program->setAfterCarriageReturn(afterCarriageReturn);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Decodes the bytes into keys, gives them to the game and records them for a copy.
    void feed(std::string_view bytes) {
        burst.set(bytes);
        while (!program->ended()) {
            const std::optional<Key> key = program->nextKey(burst);
            if (!key) {
                break;
            }
            if (!changesNothing(*key, program->typedAnswer())) {
                keysSinceCheckpoint.push_back(*key);
            }
            program->feed(*key);
            if (keysSinceCheckpoint.size() >= kKeysBetweenCheckpoints ||
                program->generatorState() != generatorAtCheckpoint) {
                takeCheckpoint();
            }
        }
        burst.set({});
    }

    // Where one can be taken (at the events screen or the main menu); else it waits.
    void takeCheckpoint() {
        if (std::optional<RunCheckpoint> now = program->checkpoint()) {
            checkpoint = std::move(now);
            generatorAtCheckpoint = checkpoint->generatorState;
            // A record that grew long in a dialog gives its memory back.
            if (keysSinceCheckpoint.capacity() > 4 * kKeysBetweenCheckpoints) {
                keysSinceCheckpoint = {};
            } else {
                keysSinceCheckpoint.clear();
            }
        }
    }

    Seed seed;
    std::optional<RunCheckpoint> checkpoint;
    std::uint32_t generatorAtCheckpoint = 0;
    std::vector<Key> keysSinceCheckpoint;
    std::optional<ProgramRun> program;
    BurstBytes burst;
};

Game::Game(std::unique_ptr<Run> run) : run_(std::move(run)) {}
// These are defaulted here, where Run is complete, because the unique_ptr must be able to delete
// it. A moved-from game holds a null run_, which the other methods dereference without a test, so
// it may only be assigned to or destroyed.
Game::Game(Game&&) noexcept = default;
Game& Game::operator=(Game&&) noexcept = default;
Game::~Game() = default;

Game::Run& Game::live() const {
    if (!run_) {
        throw NoGame();
    }
    return *run_;
}

Game Game::fromState(std::uint32_t state) {
    return Game(std::make_unique<Run>(Seed{Seed::Kind::kState, state}, std::nullopt));
}

// The run refuses ticks beyond the day (std::invalid_argument).
Game Game::fromTicks(std::uint32_t ticks) {
    return Game(std::make_unique<Run>(Seed{Seed::Kind::kTicks, ticks}, std::nullopt));
}

void Game::key(std::string_view bytes) {
    Run& run = live();
    if (run.program->ended()) {
        throw GameEnded();
    }
    run.feed(bytes);
}

void Game::answer(std::string_view text) {
    live();  // a moved-from game refuses before its text is looked at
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
    Run& run = live();
    if (run.program->ended()) {
        throw GameEnded();
    }
    run.program->endInput();
}

bool Game::ended() const {
    return live().program->ended();
}

std::optional<Ending> Game::ending() const {
    return live().program->end();
}

std::uint64_t Game::questions() const {
    return live().program->questions();
}

std::string Game::row(int row) const {
    const Run& run = live();
    if (row < 1 || row > kScreenRows) {
        throw std::out_of_range("the screen's rows are 1 to 25");
    }
    return run.program->screen().rowText(row);
}

std::array<std::string, kScreenRows> Game::screen() const {
    const Screen& shown = live().program->screen();
    std::array<std::string, kScreenRows> rows;
    for (int r = 1; r <= kScreenRows; ++r) {
        rows[static_cast<std::size_t>(r - 1)] = shown.rowText(r);
    }
    return rows;
}

Cursor Game::cursor() const {
    const Screen& screen = live().program->screen();
    return {screen.cursorRow(), screen.cursorColumn()};
}

std::uint32_t Game::takeChangedRows() {
    return live().program->takeChangedRows();
}

const std::vector<std::string_view>& Game::fieldNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order is that of fields(), since both walk kFields.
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
    const GameState& state = live().program->state();
    for (const NamedField& named : kFields) {
        if (named.name == name) {
            return state.*named.field;
        }
    }
    throw std::out_of_range("no quantity of the world is called " + std::string(name));
}

std::vector<std::pair<std::string_view, float>> Game::fields() const {
    const GameState& state = live().program->state();
    std::vector<std::pair<std::string_view, float>> all;
    all.reserve(kFields.size());
    for (const NamedField& named : kFields) {
        all.emplace_back(named.name, state.*named.field);
    }
    return all;
}

Game Game::copy() const {
    const Run& from = live();
    if (from.program->ended()) {
        throw GameEnded();
    }
    return Game(std::make_unique<Run>(from.seed, from.checkpoint, from.keysSinceCheckpoint,
                                      from.program->afterCarriageReturn()));
}

std::size_t Game::keysToReplay() const {
    return live().keysSinceCheckpoint.size();
}

bool Game::seededFromTicks() const {
    return live().seed.kind == Seed::Kind::kTicks;
}

std::uint32_t Game::seedValue() const {
    return live().seed.value;
}

std::optional<Question> Game::question() const {
    if (ended()) {
        return std::nullopt;
    }
    return publicQuestion(live().program->question());
}

bool Game::lost() const {
    return live().program->lost();
}

std::uint64_t Game::turn() const {
    return live().program->turns();
}

std::string Game::record() const {
    const Run& run = live();
    return writeRecord({run.seed, run.checkpoint, run.keysSinceCheckpoint,
                        run.program->afterCarriageReturn(),
                        run.program->end() == Ending::kInputEnded});
}

Game Game::fromRecord(std::string_view record) {
    const RecordParts parts = readRecord(record);
    auto run =
        std::make_unique<Run>(parts.seed, parts.checkpoint, parts.keys, parts.afterCarriageReturn);
    if (parts.inputEnded && !run->program->ended()) {
        run->program->endInput();
    }
    return Game(std::move(run));
}

}  // namespace numenhold
