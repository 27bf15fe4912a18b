// The bindings that bots lean on (python_bots.cpp), added to the module after the Game's own.
#pragma once

#include <pybind11/pybind11.h>

namespace numenhold::python {

// The questions and the quantities by name, the Game's properties for bots, and the Batch; the
// module's Game and FIELDS are already bound.
void addBotBindings(pybind11::module_& module);

}  // namespace numenhold::python
