// The Game inside a Python object: found for every binding, and put into a fresh object.
#include "library/python_game.hpp"

#include <pybind11/pybind11.h>

#include <numenhold/numenhold.hpp>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace py = pybind11;

namespace {

// What pybind11 holds for the Game part of a Python object: Game.__new__(Game) makes an object
// that no __init__ has given a game, and pybind11 would hand a binding uninitialised memory
// for it, so every binding takes the object itself and finds its game here.
py::detail::value_and_holder gameHolder(const py::handle& self) {
    if (!py::isinstance<numenhold::Game>(self)) {
        throw py::type_error("not a numenhold.Game");
    }
    auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
    return instance->get_value_and_holder(py::detail::get_type_info(typeid(numenhold::Game)));
}

}  // namespace

namespace numenhold::python {

Game& initialised(const py::handle& self) {
    py::detail::value_and_holder holder = gameHolder(self);
    // An object that owns its game has built its holder; one that refers to a game held
    // elsewhere (a Batch's game) has only the game's address. Game.__new__(Game) has neither.
    if (!holder.holder_constructed() && holder.value_ptr() == nullptr) {
        throw std::runtime_error(
            "this Game was not initialised: make one with Game(state=...) or Game(ticks=...)");
    }
    return *static_cast<Game*>(holder.value_ptr());
}

py::object adopted(const py::handle& type, Game&& game) {
    if (!PyType_Check(type.ptr()) || !PyObject_IsSubclass(type.ptr(), py::type::of<Game>().ptr())) {
        throw py::type_error("a game is made only into numenhold.Game or a subclass of it");
    }
    py::object fresh = type.attr("__new__")(type);
    py::detail::value_and_holder holder = gameHolder(fresh);
    if (holder.holder_constructed() || holder.value_ptr() != nullptr) {
        throw py::type_error("the class's __new__ made no fresh Game to put a game into");
    }
    // As pybind11's own __init__ does: the value, then the holder made around it.
    holder.value_ptr() = new Game(std::move(game));
    holder.type->init_instance(holder.inst, nullptr);
    return fresh;
}

}  // namespace numenhold::python
