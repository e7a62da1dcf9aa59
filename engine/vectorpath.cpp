/*
 * Chooses AVX2 when built with its copies and the processor supports it.
 */
#include "engine/vectorpath.h"

namespace zem {

VectorPath HostVectorPath() {
#if ZEM_HAS_AVX2_COPY
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return VectorPath::kAvx2;
#endif
    return VectorPath::kGeneric;
}

}  // namespace zem
