// The floor of parsing victim draws by lanes on this machine: a lane's parse step alone (a
// comparison with one wanted face and the choice of one draw or seven beside the multiply-add,
// nothing counted, no segments), in vectors of sixteen lanes, eight side by side, compiled for
// the widest vector unit the machine runs. BM_BareParseSteps and the plague hunt time it for
// the victim draws of a turn.
#pragma once

#include <cstdint>
#include <span>

namespace numenhold {

// `laneSteps` steps in all, over every lane; returns what the lanes reached, to be kept.
std::uint32_t bareParseSteps(std::uint64_t laneSteps, std::int32_t limit);

// The same step in each form the parse is compiled in, by the names of drawSegments::variants(),
// to be timed beside the turns that use that form.
struct FloorForm {
    const char* name;
    bool (*runsHere)();
    std::uint32_t (*steps)(std::uint64_t laneSteps, std::int32_t limit);
};
std::span<const FloorForm> parseFloorForms();

// One wanted face, the first: a lane's state is in it when, counted from 2^31 below the face
// and taken as a signed number, it is below the face's width less 2^31.
std::int32_t oneFaceLimit();

}  // namespace numenhold
