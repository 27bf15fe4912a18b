// The Python module `numenhold`: the library's Game for Python, with Python's conventions (a
// seed as a keyword, properties, exceptions for every refusal) and nothing more. A game never
// ends the interpreter: the game's own end is a state, every refusal an exception.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <numenhold/numenhold.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "library/python_bots.hpp"
#include "library/python_game.hpp"

namespace py = pybind11;
using numenhold::python::adopted;
using numenhold::python::initialised;

namespace {

using GameClass = py::class_<numenhold::Game>;

void addModuleNames(py::module_& module);
GameClass addGame(py::module_& module);
void addPlaying(GameClass& game);
void addReading(GameClass& game);
void addPickling(py::module_& module, GameClass& game);

}  // namespace

PYBIND11_MODULE(_numenhold, module) {
    addModuleNames(module);
    GameClass game = addGame(module);
    addPlaying(game);
    addReading(game);
    addPickling(module, game);
    numenhold::python::addBotBindings(module);
}

namespace {

// A seed given from Python: a whole number from 0 to `most`, else ValueError (also for one too
// large for any C++ type). Anything int-like that operator.index takes is a whole number, except
// a bool, which is no seed: that and everything else is a TypeError.
std::uint32_t seedValue(const py::handle& value, const char* what, unsigned long long most) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
        throw py::type_error(std::string(what) + " must be an int");
    }
    const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0 || whole < 0 || static_cast<unsigned long long>(whole) > most) {
        throw py::value_error(std::string(what) + " must be from 0 to " + std::to_string(most));
    }
    return static_cast<std::uint32_t>(whole);
}

numenhold::Game newGame(const py::object& state, const py::object& ticks) {
    if (state.is_none() == ticks.is_none()) {
        throw py::value_error("give exactly one of state= and ticks=");
    }
    if (!state.is_none()) {
        return numenhold::Game::fromState(seedValue(state, "state", 4294967295ull));
    }
    return numenhold::Game::fromTicks(seedValue(ticks, "ticks", numenhold::kLastTick));
}

// The bytes of an answer or of keys, as long as the call lasts: a str of ASCII characters, or
// any bytes-like object (bytes, bytearray, a contiguous memoryview). The game runs no Python
// code while it takes them, so a view into the object is safe for that long.
class KeyBytes {
  public:
    explicit KeyBytes(const py::handle& data) {
        if (PyUnicode_Check(data.ptr())) {
            if (!PyUnicode_IS_ASCII(data.ptr())) {
                throw py::value_error("a str of keys is ASCII: give bytes for other bytes");
            }
            Py_ssize_t length = 0;
            const char* text = PyUnicode_AsUTF8AndSize(data.ptr(), &length);
            bytes_ = {text, static_cast<std::size_t>(length)};
            return;
        }
        if (PyObject_GetBuffer(data.ptr(), &buffer_, PyBUF_SIMPLE) != 0) {
            PyErr_Clear();
            throw py::type_error("keys are a str or bytes-like (bytes, bytearray, memoryview)");
        }
        held_ = true;
        bytes_ = {static_cast<const char*>(buffer_.buf), static_cast<std::size_t>(buffer_.len)};
    }
    KeyBytes(const KeyBytes&) = delete;
    KeyBytes& operator=(const KeyBytes&) = delete;
    ~KeyBytes() {
        if (held_) {
            PyBuffer_Release(&buffer_);
        }
    }

    std::string_view view() const { return bytes_; }

  private:
    Py_buffer buffer_{};
    bool held_ = false;
    std::string_view bytes_;
};
// A copy of the same class as the game's, a subclass too, with a shallow copy of the attributes
// the subclass gave it, as copy.copy makes one.
py::object copyOf(const py::object& self) {
    const numenhold::Game& game = initialised(self);
    std::optional<numenhold::Game> copied;
    {
        const py::gil_scoped_release release;
        copied.emplace(game.copy());
    }
    py::object fresh = adopted(py::type::handle_of(self), std::move(*copied));
    if (py::hasattr(self, "__dict__")) {
        fresh.attr("__dict__").attr("update")(self.attr("__dict__"));
    }
    return fresh;
}

// Pickling: a game is its record (Game::record), a few kilobytes however long the game; a
// subclass's attributes go with it as pickle's state.
py::tuple reduced(const py::object& self) {
    const numenhold::Game& game = initialised(self);
    py::object attributes = py::none();
    if (py::hasattr(self, "__dict__") && py::len(self.attr("__dict__")) > 0) {
        attributes = self.attr("__dict__");
    }
    return py::make_tuple(py::module_::import("numenhold").attr("_from_record"),
                          py::make_tuple(py::type::handle_of(self), py::bytes(game.record())),
                          attributes);
}

py::object fromRecord(const py::handle& type, const py::bytes& record) {
    const std::string bytes = record;
    return adopted(type, numenhold::Game::fromRecord(bytes));
}

// These strings are what Python callers compare against, and the help text of the ending property
// repeats them, so the two must change together.
const char* endingName(numenhold::Ending ending) {
    switch (ending) {
        case numenhold::Ending::kQuit:
            return "quit";
        case numenhold::Ending::kErrorReport:
            return "error report";
        case numenhold::Ending::kInputEnded:
            break;
    }
    return "input ended";
}

// The module's documentation, its version, the quantities' names (FIELDS) and the exception
// for a game asked to go on after its end.
void addModuleNames(py::module_& module) {
    module.doc() =
        "Numenhold, the turn-based strategy game, as a library: games driven by keys, with the "
        "screen and the world to read.";
    module.attr("__version__") = std::string(numenhold::kLibraryVersion);
    py::tuple names(numenhold::Game::fieldNames().size());
    for (std::size_t i = 0; i < numenhold::Game::fieldNames().size(); ++i) {
        names[i] = std::string(numenhold::Game::fieldNames()[i]);
    }
    module.attr("FIELDS") = names;
    py::register_exception<numenhold::GameEnded>(module, "GameEnded", PyExc_RuntimeError);
}

// The class and how a game is made: from a generator state or from the clock's ticks.
GameClass addGame(py::module_& module) {
    // The module lives as long as the interpreter, and so does its documentation.
    static const std::string gameDoc =
        "One game, waiting at its question.\n\n"
        "Game(state=S) sets the generator to S (0 to 4294967295); Game(ticks=T) seeds it as the "
        "game\ndoes from the clock, T ticks after midnight (0 to " +
        std::to_string(numenhold::kLastTick) +
        "). The game then waits at the title\nscreen's question.";
    GameClass game(module, "Game", gameDoc.c_str());
    game.def(py::init(&newGame), py::kw_only(), py::arg("state") = py::none(),
             py::arg("ticks") = py::none());
    return game;
}

// Playing: typing answers, keys and the end of the keys, and copying a game to try a move.
void addPlaying(GameClass& game) {
    game.def(
            "answer",
            [](const py::handle& self, const py::handle& text) {
                numenhold::Game& played = initialised(self);
                const KeyBytes bytes(text);
                const py::gil_scoped_release release;  // the game runs no Python code
                played.answer(bytes.view());
            },
            py::arg("text"), "Types the text (printable ASCII: a str or bytes-like) and Enter.")
        .def(
            "key",
            [](const py::handle& self, const py::handle& data) {
                numenhold::Game& played = initialised(self);
                const KeyBytes bytes(data);
                const py::gil_scoped_release release;
                played.key(bytes.view());
            },
            py::arg("data"),
            "Bytes as a terminal sends them (b'\\r' Enter, b'\\x7f' Backspace, b'\\x1b[D' Left, "
            "b'\\x1b' Escape), as one burst of typing: bytes-like, or a str of ASCII.")
        .def(
            "end_input",
            [](const py::handle& self) {
                numenhold::Game& played = initialised(self);
                const py::gil_scoped_release release;
                played.endInput();
            },
            "The keys have run out: the game ends as after a quit.")
        .def("copy", &copyOf,
             "A new game in the same position, of the same class, with a shallow copy of its "
             "attributes (as copy.copy makes one). It is taken up where the game last wrote "
             "its position down and replays the few keys given since: tens of microseconds.");
}

// Reading: the screen and its cursor, the world's quantities, the count of questions, how the
// game ended, and the rows a front end redraws.
void addReading(GameClass& game) {
    game.def_property_readonly(
            "screen",
            [](const py::handle& self) {
                py::list rows;
                for (const std::string& row : initialised(self).screen()) {
                    rows.append(py::str(row));
                }
                return rows;
            },
            "The 25 rows as shown, trailing blanks removed.")
        .def_property_readonly(
            "cursor",
            [](const py::handle& self) {
                const numenhold::Cursor cursor = initialised(self).cursor();
                return py::make_tuple(cursor.row, cursor.column);
            },
            "(row, column), from 1; column 0 in row 24 when the last line is full.")
        .def_property_readonly(
            "state",
            [](const py::handle& self) {
                py::dict fields;
                for (const auto& [name, value] : initialised(self).fields()) {
                    fields[py::str(name.data(), name.size())] = static_cast<double>(value);
                }
                return fields;
            },
            "The world's 43 quantities by name (see FIELDS).")
        .def_property_readonly(
            "questions", [](const py::handle& self) { return initialised(self).questions(); },
            "Questions asked so far, the one waiting included.")
        .def_property_readonly("ended",
                               [](const py::handle& self) { return initialised(self).ended(); })
        .def_property_readonly(
            "ending",
            [](const py::handle& self) -> py::object {
                if (const auto ending = initialised(self).ending()) {
                    return py::str(endingName(*ending));
                }
                return py::none();
            },
            "None while the game runs; then 'quit', 'error report' or 'input ended'.")
        .def(
            "take_changed_rows",
            [](const py::handle& self) { return initialised(self).takeChangedRows(); },
            "The rows changed since the last call, row r as bit r - 1.");
}

// Pickling: a game goes as its record and comes back through _from_record.
void addPickling(py::module_& module, GameClass& game) {
    game.def("__reduce__", &reduced);
    module.def("_from_record", &fromRecord, py::arg("cls"), py::arg("record"),
               "The game of that class read back from its record (for pickle).");
}

}  // namespace
