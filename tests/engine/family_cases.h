#pragma once
// Authoritative cases of the single-symbol families: closes (and volumes) on consecutive rows
// from `firstRow`, every other row without data, and the values that named rows must hold.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "family_fixture.h"

namespace zem::family_test {

struct KindCase {
    std::string name;
    Column column;
    int firstRow = 0;
    std::vector<std::int32_t> closes;
    std::vector<std::int32_t> volumes;
    std::vector<std::pair<int, std::int32_t>> expect;  // (row, value)
};

// Parameterised tests print a case by its name (not its bytes).
inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<KindCase>& info) {
    return info.param.name;
}

inline void RunKindCase(const KindCase& c) {
    FamilyStore fs;
    fs.SetRows(1, c.firstRow, c.closes, c.volumes);
    const auto row = fs.Series(c.column);
    for (auto [r, v] : c.expect) EXPECT_EQ(row[static_cast<std::size_t>(r)], v) << "row " << r;
}

}  // namespace zem::family_test
