// The vectors the plague's segment parse works on, lanes of 32 bits in the compiler's vector
// types, and the tests of which vector units this machine runs: shared by the parse and the
// benchmarks' floor of its step (bench/parse_floor.cpp), which must use the same vectors.
#pragma once

#include <cstdint>

namespace numenhold::drawSegments {

template <int kLanes>
struct VectorsOf;  // the vector types of kLanes lanes of 32 bits
template <>
struct VectorsOf<4> {
    using Unsigned = std::uint32_t __attribute__((vector_size(16)));
    using Signed = std::int32_t __attribute__((vector_size(16)));
};
template <>
struct VectorsOf<8> {
    using Unsigned = std::uint32_t __attribute__((vector_size(32)));
    using Signed = std::int32_t __attribute__((vector_size(32)));
};
template <>
struct VectorsOf<16> {
    using Unsigned = std::uint32_t __attribute__((vector_size(64)));
    using Signed = std::int32_t __attribute__((vector_size(64)));
};

// The baseline form runs on every machine.
inline bool everywhere() {
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
inline bool hasAvx2() {
    return __builtin_cpu_supports("avx2");
}

inline bool hasAvx512() {
    return __builtin_cpu_supports("avx512f");
}
#endif

}  // namespace numenhold::drawSegments
