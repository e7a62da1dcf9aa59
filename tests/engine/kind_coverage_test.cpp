// Kinds whose authoritative cases live in the family suites rather than in ZEM_KIND_CASES
// tables: oscillator_cases_test.cpp, volume_cases_test.cpp and crosssymbol_cases_test.cpp.
#include "kind_cases.h"

namespace zem::testing {
namespace {

const RegisterCoverage kFamilySuites{{
    kWilderRsi, kLaneStochastic, kCommodityChannel, kDirectionalMovement, kPositiveDirectional,
    kNegativeDirectional,                                                   // oscillators
    kOnBalanceVolume, kPriceVolumeTrend, kNegativeVolume, kPositiveVolume, kVolumeAccumulator,
    kEaseOfMovement, kWvad,                                                 // volume
    kAdvances, kDeclines, kAdvancingVolume, kDecliningVolume, kArmsIndex, kRelativeStrength,
    kPriceComparison, kVolumeComparison, kEarningsComparison, kPeComparison,  // cross-symbol
}};

}  // namespace
}  // namespace zem::testing
