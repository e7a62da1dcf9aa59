#pragma once
// The engine's widest loops are compiled twice: for any x86-64 processor and for one with AVX2,
// chosen at run time (Engine::vectorPath), so that the package runs everywhere and uses the wider
// registers where they exist. Both copies compute in integers (and correctly rounded double
// divisions), so their results are the same bit for bit; tests run both.

namespace zem {

enum class VectorPath { kGeneric, kAvx2 };

// kAvx2 when this processor has AVX2, else kGeneric.
VectorPath HostVectorPath();

}  // namespace zem

// Marks the AVX2 copy of a loop. Its body is an always-inline function shared with the generic
// copy, so the two cannot drift apart.
#if defined(__x86_64__) && defined(__GNUC__)
#define ZEM_AVX2_COPY [[gnu::target("avx2")]]
#define ZEM_HAS_AVX2_COPY 1
#else
#define ZEM_AVX2_COPY
#define ZEM_HAS_AVX2_COPY 0
#endif
#define ZEM_LOOP_BODY [[gnu::always_inline]] inline
