// The Game held by a Python object, for every file of the Python module's bindings.
#pragma once

#include <pybind11/pybind11.h>

#include <numenhold/numenhold.hpp>

namespace numenhold::python {

// The game of a numenhold.Game (or a subclass's) object; RuntimeError for one that no __init__
// gave a game (Game.__new__(Game)), TypeError for an object that is no Game. pybind11 would hand
// a binding that takes a Game& uninitialised memory for the first, so every binding takes the
// object itself and finds its game here.
Game& initialised(const pybind11::handle& self);

// A fresh object of the class (Game or a subclass) holding the game, made as pybind11's own
// __init__ makes one; neither Game's __init__ nor the subclass's runs for it.
pybind11::object adopted(const pybind11::handle& type, Game&& game);

}  // namespace numenhold::python
