// The parts of the Python module that bots lean on, beside the Game's own bindings
// (python_module.cpp): the question that waits and the loss by name, the quantities' own name,
// how a game was seeded, a repr, and the Batch.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <numenhold/batch.hpp>
#include <numenhold/numenhold.hpp>
#include <optional>

#include <string>
#include <utility>
#include <vector>

#include "library/python_bots.hpp"
#include "library/python_game.hpp"

namespace py = pybind11;
using numenhold::python::initialised;

namespace {

py::tuple addQuestionNames(py::module_& module);
void addGameForBots(py::module_& module, const py::tuple& questions);
void addBatch(py::module_& module, const py::tuple& questions);

}  // namespace

void numenhold::python::addBotBindings(py::module_& module) {
    const py::tuple questions = addQuestionNames(module);
    addGameForBots(module, questions);
    addBatch(module, questions);
}

namespace {

// The keyword arguments that make the same game: {"state": S} or {"ticks": T}.
py::dict seedOf(const py::handle& self) {
    const numenhold::Game& game = initialised(self);
    py::dict seed;
    seed[game.seededFromTicks() ? "ticks" : "state"] = game.seedValue();
    return seed;
}

// The generator states of a batch's games, each as Game(state=S) takes it: a whole number
// (an int or what has __index__, but not a bool) from 0 to 4294967295, else TypeError or
// ValueError.
std::vector<std::uint32_t> statesOf(const py::iterable& states) {
    std::vector<std::uint32_t> values;
    for (const py::handle state : states) {
        if (PyBool_Check(state.ptr())) {
            throw py::type_error("a state must be an int, not a bool");
        }
        const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(state.ptr()));
        if (!number) {
            throw py::error_already_set();
        }
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
        if (overflow != 0 || value < 0 || value > 4294967295LL) {
            throw py::value_error("a state must be from 0 to 4294967295");
        }
        values.push_back(static_cast<std::uint32_t>(value));
    }
    return values;
}

// A batch's answers from Python: str or bytes for each game, or None; all of one kind.
struct BatchInput {
    std::vector<std::optional<std::string>> items;
    bool typed = true;
};

// Straight on Python's own calls: at a few microseconds a step for each game, the conversions
// would otherwise take a good part of a batch's time, all of it holding the interpreter's lock.
BatchInput batchInput(const py::sequence& answers) {
    const auto items = py::reinterpret_steal<py::object>(
        PySequence_Fast(answers.ptr(), "a batch's answers are a sequence"));
    if (!items) {
        throw py::error_already_set();
    }
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(items.ptr());
    PyObject** item = PySequence_Fast_ITEMS(items.ptr());
    BatchInput input;
    input.items.reserve(static_cast<std::size_t>(count));
    bool sawText = false;
    bool sawBytes = false;
    for (Py_ssize_t i = 0; i < count; ++i) {
        const char* data = nullptr;
        Py_ssize_t length = 0;
        if (item[i] == Py_None) {
            input.items.emplace_back();
            continue;
        }
        if (PyUnicode_Check(item[i])) {
            sawText = true;
            data = PyUnicode_AsUTF8AndSize(item[i], &length);
            if (data == nullptr) {
                throw py::error_already_set();
            }
        } else if (PyBytes_Check(item[i])) {
            sawBytes = true;
            data = PyBytes_AS_STRING(item[i]);
            length = PyBytes_GET_SIZE(item[i]);
        } else {
            throw py::type_error("a batch's answers are str, bytes or None");
        }
        input.items.emplace_back(std::in_place, data, static_cast<std::size_t>(length));
    }
    if (sawText && sawBytes) {
        throw py::type_error("a batch step takes answers (str) or keys (bytes), not both");
    }
    input.typed = !sawBytes;
    return input;
}

// The question each game of the batch waits at, by its name in `names`; None once ended.
py::list waitingAt(const numenhold::Batch& batch, const py::tuple& names) {
    py::list waiting(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const auto question = batch.game(i).question();
        PyObject* name =
            question ? PyTuple_GET_ITEM(names.ptr(), static_cast<Py_ssize_t>(*question)) : Py_None;
        Py_INCREF(name);
        PyList_SET_ITEM(waiting.ptr(), static_cast<Py_ssize_t>(i), name);
    }
    return waiting;
}

// What a game's repr says: its seed, where it waits, its turn, its loss and its questions.
std::string describe(const py::object& self) {
    const numenhold::Game& played = initialised(self);
    const py::object type = py::type::of(self);
    std::string text = "<" + py::str(type.attr("__module__")).cast<std::string>() + "." +
                       py::str(type.attr("__qualname__")).cast<std::string>();
    text += played.seededFromTicks() ? " ticks=" : " state=";
    text += std::to_string(played.seedValue());
    if (const auto waiting = played.question()) {
        text += " at " + std::string(numenhold::questionName(*waiting));
    } else {
        text += " ended";
    }
    text += ", turn " + std::to_string(played.turn());
    if (played.lost()) {
        text += ", lost";
    }
    return text + ", " + std::to_string(played.questions()) + " questions>";
}

// The questions' names (QUESTIONS), in the order of their numbers, and the quantities' own name.
py::tuple addQuestionNames(py::module_& module) {
    py::tuple questions(numenhold::kQuestionCount);
    for (int i = 0; i < numenhold::kQuestionCount; ++i) {
        questions[static_cast<std::size_t>(i)] =
            py::str(std::string(numenhold::questionName(static_cast<numenhold::Question>(i))));
    }
    module.attr("QUESTIONS") = questions;
    // The quantities' own name; FIELDS stays as the name it had first.
    module.attr("QUANTITIES") = module.attr("FIELDS");
    return questions;
}

// The Game's properties for bots: the question by name, the loss, the turn, the quantities,
// the seed that makes it anew, and a repr that says all of it.
void addGameForBots(py::module_& module, const py::tuple& questions) {
    auto game = py::reinterpret_borrow<py::class_<numenhold::Game>>(module.attr("Game"));
    game.def_property_readonly(
            "question",
            [questions](const py::handle& self) -> py::object {
                if (const auto waiting = initialised(self).question()) {
                    return questions[static_cast<std::size_t>(*waiting)];
                }
                return py::none();
            },
            "The name of the question that waits (one of QUESTIONS); None once the game has "
            "ended.")
        .def_property_readonly(
            "lost", [](const py::handle& self) { return initialised(self).lost(); },
            "The people are gone: 'Game Over you lose' was shown and no new "
            "game has started since (quitting then leaves it True).")
        .def_property_readonly(
            "turn", [](const py::handle& self) { return initialised(self).turn(); },
            "Turns played in the current game (from 0; a restart counts anew).")
        .def_property_readonly(
            "quantities", [](const py::object& self) { return self.attr("state"); },
            "The world's 43 quantities by name (see QUANTITIES).")
        .def_property_readonly("seed", &seedOf,
                               "The keyword arguments that make this game anew: {'state': S} or "
                               "{'ticks': T}.")
        .def("__repr__", &describe);
}

// The Batch: many games from their generator states, stepped together with the lock released.
void addBatch(py::module_& module, const py::tuple& questions) {
    py::class_<numenhold::Batch>(module, "Batch", R"(Many games stepped in one call, on threads.

Batch(states, threads=0): a game for each generator state (as Game(state=S)), played by that
many threads (0: one for each hardware thread; never more than the games). The games run with
the interpreter's lock released.)")
        .def(py::init([](const py::iterable& states, unsigned threads) {
                 return numenhold::Batch::fromStates(statesOf(states), threads);
             }),
             py::arg("states"), py::arg("threads") = 0)
        .def(
            "step",
            [questions](numenhold::Batch& batch, const py::sequence& answers) {
                const BatchInput input = batchInput(answers);
                {
                    const py::gil_scoped_release release;
                    if (input.typed) {
                        batch.answer(input.items);
                    } else {
                        batch.key(input.items);
                    }
                }
                return waitingAt(batch, questions);
            },
            py::arg("answers"),
            "One answer for each game: a str (typed and Enter), bytes (keys) or None (the game "
            "is left as it is). Returns the question each game waits at (None once ended).")
        .def("__len__", &numenhold::Batch::size)
        .def(
            "__getitem__",
            [](numenhold::Batch& batch, std::size_t i) -> numenhold::Game& {
                if (i >= batch.size()) {
                    throw py::index_error("no such game in the batch");
                }
                return batch.game(i);
            },
            py::return_value_policy::reference_internal, py::arg("index"),
            "Game i itself, to read (or to play alone between two steps).")
        .def_property_readonly("threads", &numenhold::Batch::threads)
        .def_property_readonly(
            "questions",
            [questions](const numenhold::Batch& batch) { return waitingAt(batch, questions); },
            "The question each game waits at (None once ended).")
        .def_property_readonly(
            "lost",
            [](const numenhold::Batch& batch) {
                py::list lost(batch.size());
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    lost[i] = py::bool_(batch.game(i).lost());
                }
                return lost;
            },
            "For each game, whether its people are lost (Game.lost).");
}

}  // namespace
