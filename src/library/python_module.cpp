// The Python module `numenhold`: the library's Game for Python, with Python's conventions (a
// seed as a keyword, properties, exceptions for every refusal) and nothing more. A game never
// ends the interpreter: the game's own end is a state, every refusal an exception.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <numenhold/numenhold.hpp>
#include <string>
#include <string_view>

namespace py = pybind11;

namespace {

// A seed given from Python: a whole number from 0 to `most`, else ValueError (also for one too
// large for any C++ type). Not a whole number at all: TypeError.
std::uint32_t seedValue(const py::handle& value, const char* what, unsigned long long most) {
    if (!PyLong_Check(value.ptr())) {
        throw py::type_error(std::string(what) + " must be an int");
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || number < 0 || static_cast<unsigned long long>(number) > most) {
        throw py::value_error(std::string(what) + " must be from 0 to " + std::to_string(most));
    }
    return static_cast<std::uint32_t>(number);
}

numenhold::Game newGame(const py::object& state, const py::object& ticks) {
    if (state.is_none() == ticks.is_none()) {
        throw py::value_error("give exactly one of state= and ticks=");
    }
    if (!state.is_none()) {
        return numenhold::Game::fromState(seedValue(state, "state", 4294967295ull));
    }
    return numenhold::Game::fromTicks(seedValue(ticks, "ticks", 1573039ull));
}

std::string_view bytesOf(const py::bytes& data) {
    char* buffer = nullptr;
    Py_ssize_t length = 0;
    PyBytes_AsStringAndSize(data.ptr(), &buffer, &length);
    return {buffer, static_cast<std::size_t>(length)};
}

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

}  // namespace

// The bindings for bots (python_bots.cpp), added to the module's Game.
void addBotBindings(py::module_& module);

PYBIND11_MODULE(_numenhold, module) {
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

    py::class_<numenhold::Game>(module, "Game", R"(One game, waiting at its question.

Game(state=S) sets the generator to S (0 to 4294967295); Game(ticks=T) seeds it as the game
does from the clock, T ticks after midnight (0 to 1573039). The game then waits at the title
screen's question.)")
        .def(py::init(&newGame), py::kw_only(), py::arg("state") = py::none(),
             py::arg("ticks") = py::none())
        .def("answer", &numenhold::Game::answer, py::arg("text"),
             py::call_guard<py::gil_scoped_release>(),
             "Types the text (printable ASCII) and Enter.")
        .def(
            "key",
            [](numenhold::Game& game, const py::bytes& data) {
                const std::string_view bytes = bytesOf(data);  // the caller holds the bytes
                const py::gil_scoped_release release;
                game.key(bytes);
            },
            py::arg("data"),
            "Bytes as a terminal sends them (b'\\r' Enter, b'\\x7f' Backspace, b'\\x1b[D' Left, "
            "b'\\x1b' Escape), as one burst of typing.")
        .def("end_input", &numenhold::Game::endInput, py::call_guard<py::gil_scoped_release>(),
             "The keys have run out: the game ends as after a quit.")
        .def("copy", &numenhold::Game::copy, py::call_guard<py::gil_scoped_release>(),
             "A new game in the same position. It replays the keys given so far: it costs what "
             "playing them again costs, about a microsecond a key.")
        .def_property_readonly(
            "screen",
            [](const numenhold::Game& game) {
                py::list rows;
                for (const std::string& row : game.screen()) {
                    rows.append(py::str(row));
                }
                return rows;
            },
            "The 25 rows as shown, trailing blanks removed.")
        .def_property_readonly(
            "cursor",
            [](const numenhold::Game& game) {
                const numenhold::Cursor cursor = game.cursor();
                return py::make_tuple(cursor.row, cursor.column);
            },
            "(row, column), from 1; column 0 in row 24 when the last line is full.")
        .def_property_readonly(
            "state",
            [](const numenhold::Game& game) {
                py::dict fields;
                for (const auto& [name, value] : game.fields()) {
                    fields[py::str(name.data(), name.size())] = static_cast<double>(value);
                }
                return fields;
            },
            "The world's 43 quantities by name (see FIELDS).")
        .def_property_readonly("questions", &numenhold::Game::questions,
                               "Questions asked so far, the one waiting included.")
        .def_property_readonly("ended", &numenhold::Game::ended)
        .def_property_readonly(
            "ending",
            [](const numenhold::Game& game) -> py::object {
                if (const auto ending = game.ending()) {
                    return py::str(endingName(*ending));
                }
                return py::none();
            },
            "None while the game runs; then 'quit', 'error report' or 'input ended'.")
        .def("take_changed_rows", &numenhold::Game::takeChangedRows,
             "The rows changed since the last call, row r as bit r - 1.");
    addBotBindings(module);
}
