// The parts of the Python module that bots lean on, beside the Game's own bindings
// (python_module.cpp): how a game was seeded, its record of keys and pickling by them, a repr.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <numenhold/numenhold.hpp>
#include <string>

namespace py = pybind11;

namespace {

// The keyword arguments that make the same game: {"state": S} or {"ticks": T}.
py::dict seedOf(const numenhold::Game& game) {
    py::dict seed;
    seed[game.seededFromTicks() ? "ticks" : "state"] = game.seedValue();
    return seed;
}

py::list keyRecordOf(const numenhold::Game& game) {
    py::list record;
    for (const std::string& burst : game.keyRecord()) {
        record.append(py::bytes(burst));
    }
    return record;
}

}  // namespace

void addBotBindings(py::module_& module) {
    py::tuple questions(numenhold::kQuestionCount);
    for (int i = 0; i < numenhold::kQuestionCount; ++i) {
        questions[static_cast<std::size_t>(i)] =
            py::str(std::string(numenhold::questionName(static_cast<numenhold::Question>(i))));
    }
    module.attr("QUESTIONS") = questions;
    // The quantities' own name; FIELDS stays as the name it had first.
    module.attr("QUANTITIES") = module.attr("FIELDS");

    auto game = py::reinterpret_borrow<py::class_<numenhold::Game>>(module.attr("Game"));
    game.def_property_readonly(
            "question",
            [questions](const numenhold::Game& played) -> py::object {
                if (const auto waiting = played.question()) {
                    return questions[static_cast<std::size_t>(*waiting)];
                }
                return py::none();
            },
            "The name of the question that waits (one of QUESTIONS); None once the game has "
            "ended.")
        .def_property_readonly("lost", &numenhold::Game::lost,
                               "The people are gone: 'Game Over you lose' was shown and no new "
                               "game has started since (quitting then leaves it True).")
        .def_property_readonly("turn", &numenhold::Game::turn,
                               "Turns played in the current game (from 0; a restart counts anew).")
        .def_property_readonly(
            "quantities", [](const py::object& self) { return self.attr("state"); },
            "The world's 43 quantities by name (see QUANTITIES).")
        .def_property_readonly("seed", &seedOf,
                               "The keyword arguments that make this game anew: {'state': S} or "
                               "{'ticks': T}.")
        .def_property_readonly("key_record", &keyRecordOf,
                               "Every burst of bytes given so far, in order (an answer is its "
                               "text and b'\\r'): key() them into a game of the same seed and it "
                               "is in this game's position.")
        .def("__reduce__",
             [](const py::object& self) {
                 const auto& played = self.cast<const numenhold::Game&>();
                 // A game is its seed and its keys: unpickling plays them again (and ends the
                 // input again if it was ended).
                 const bool inputEnded = played.ending() == numenhold::Ending::kInputEnded;
                 return py::make_tuple(py::module_::import("numenhold").attr("_replayed"),
                                       py::make_tuple(py::type::of(self), seedOf(played),
                                                      keyRecordOf(played), inputEnded));
             })
        .def("__repr__", [](const py::object& self) {
            const auto& played = self.cast<const numenhold::Game&>();
            const py::object type = py::type::of(self);
            std::string text = "<" + py::str(type.attr("__module__")).cast<std::string>() + "." +
                               py::str(type.attr("__qualname__")).cast<std::string>();
            text += played.seededFromTicks() ? " ticks=" : " state=";
            text += std::to_string(played.seedValue());
            text += ", " + std::to_string(played.questions()) + " questions";
            if (const auto ending = played.ending()) {
                text += ", ended";
            }
            return text + ">";
        });
}
