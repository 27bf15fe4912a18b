// The plan of a segment parse: what a roll looks for and what it decides, in the lanes' terms
// (see Plan in draw_segments.hpp).
#include <cstdint>

#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold::drawSegments {
namespace {

constexpr std::uint32_t kHalf = 0x80000000u;  // 2^31: from unsigned order to signed

// The runs of wanted faces as ranges of y. Returns the first wanted state, from which y counts.
std::uint32_t placeRanges(Plan& plan, std::uint32_t wanted) {
    std::uint32_t base = 0;
    for (std::uint32_t face = 0; face < 6;) {
        if ((wanted >> face & 1u) == 0) {
            ++face;
            continue;
        }
        std::uint32_t end = face;
        while (end < 6 && (wanted >> end & 1u) != 0) {
            ++end;
        }
        const auto start = static_cast<std::uint32_t>(faceStart(face));
        if (plan.ranges == 0) {
            base = start;
        }
        plan.offset[plan.ranges] = start - base;
        plan.limit[plan.ranges] =
            static_cast<std::uint32_t>(faceStart(end) - faceStart(face)) + kHalf;
        ++plan.ranges;
        face = end;
    }
    if ((wanted & 0x3Fu) == 0x3Fu) {
        plan.ranges = 0;  // every state: more than 32 bits can say
        return 0;
    }
    return base;
}

// y = x - origin: the step's multiplier * x + increment - origin, from y.
GeneratorStep relative(const Plan& plan, GeneratorStep step) {
    return {step.multiplier, step.multiplier * plan.origin + step.increment - plan.origin};
}

void placeSteps(Plan& plan) {
    const GeneratorStep miss = relative(plan, kOneDraw);
    const GeneratorStep hit = relative(plan, stepOver(7));
    plan.missMultiplier = miss.multiplier;
    plan.missIncrement = miss.increment;
    plan.hitMultiplier = hit.multiplier;
    plan.hitIncrement = hit.increment;
    for (std::uint32_t bit = 0; bit < 16; ++bit) {
        const GeneratorStep leap = relative(plan, stepOver(std::uint64_t{1} << bit));
        plan.leapMultiplier[bit] = leap.multiplier;
        plan.leapIncrement[bit] = leap.increment;
    }
}

// Which count of hits from a face's first state on the deaths need without saves: 0 is every
// hit (from the first wanted face on), 1 to 5 the thresholds, 6 none. A new threshold is added.
int countFrom(Plan& plan, std::uint32_t wanted, std::uint32_t base, std::uint32_t face) {
    while (face < 6 && (wanted >> face & 1u) == 0) {
        ++face;
    }
    if (face == 6) {
        return 6;
    }
    const std::uint32_t threshold = static_cast<std::uint32_t>(faceStart(face)) - base + kHalf;
    if (threshold == kHalf) {
        return 0;
    }
    for (int t = 0; t < plan.thresholds; ++t) {
        if (plan.threshold[t] == threshold) {
            return t + 1;
        }
    }
    plan.threshold[plan.thresholds] = threshold;
    return ++plan.thresholds;
}

void placeCounted(Plan& plan, std::uint32_t wanted, std::uint32_t counted,
                  const std::array<std::uint32_t, 6>& saveDraw, std::uint32_t base) {
    plan.faceLimit.fill(kHalf);  // nothing is below the least signed number
    for (std::uint32_t face = 0; face < 6; ++face) {
        if ((counted >> face & 1u) == 0 || (wanted >> face & 1u) == 0) {
            continue;
        }
        const int c = plan.counted++;
        plan.countedFace[c] = face;
        plan.faceOffset[c] = static_cast<std::uint32_t>(faceStart(face)) - base;
        plan.faceLimit[c] =
            static_cast<std::uint32_t>(faceStart(face + 1) - faceStart(face)) + kHalf;
        plan.fromCount[c] = countFrom(plan, wanted, base, face);
        plan.toCount[c] = countFrom(plan, wanted, base, face + 1);
        // The save draw's state from the hit's, 2^31 up: its multiplier * (y + origin) +
        // increment + 2^31.
        const GeneratorStep save = stepOver(saveDraw[face]);
        plan.saveMultiplier[c] = save.multiplier;
        plan.saveIncrement[c] = save.multiplier * plan.origin + save.increment + kHalf;
    }
}

}  // namespace

std::uint64_t faceStart(std::uint32_t face) {
    // The least 31-bit value whose face of six is f, doubled: the states' top 31 bits are the draw.
    return 2 * ((std::uint64_t{face} * kDrawSpan + 5) / 6);
}

Plan makePlan(std::uint32_t wanted, std::uint32_t counted,
              const std::array<std::uint32_t, 6>& saveDraw, std::uint32_t failingSaves,
              std::uint32_t length) {
    Plan plan;
    plan.length = length;
    const std::uint32_t base = placeRanges(plan, wanted);
    plan.origin = base - kHalf;
    placeSteps(plan);
    placeCounted(plan, wanted, counted, saveDraw, base);
    // A save s = floorOf(100 * value + 1) kills when s >= 101 - failingSaves (leastFailingSave);
    // where every save fails, no save draw is looked at.
    plan.saves = failingSaves < 100;
    plan.killingSave = 2 * leastFailingSave(failingSaves) + kHalf;
    return plan;
}

}  // namespace numenhold::drawSegments
