#pragma once
// Authoritative cases per column kind. Each family's test file registers its cases with
// ZEM_KIND_CASES; kind_cases_test.cpp runs them all and checks that every kind has at least
// one case.

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace zem::testing {

// Cells first..last of column `column` (ColumnWork, or ColumnResults when results is set).
struct Expect {
    int column = 0;
    int first = 0;
    int last = 0;
    std::int32_t value = 0;
    bool results = false;
};

struct KindCase {
    std::string name;
    int code = 0;                 // the kind the case is authoritative for
    std::vector<Col> columns;     // the table, from column 0
    std::function<void(EngineFixture&)> data;  // writes the stock data (and anything else)
    std::vector<Expect> expect;
    int symbols = 4;
    int maxColumns = 10;
    int tableSymbol = 1;
};

using CaseList = std::vector<KindCase>;
std::vector<KindCase>& KindCaseRegistry();

struct RegisterKindCases {
    explicit RegisterKindCases(CaseList (*make)()) {
        for (KindCase& c : make()) KindCaseRegistry().push_back(std::move(c));
    }
};

// Kinds covered by case tables kept in another form (a family's own parameterised suite):
// `static RegisterCoverage coverage(kMyCases);` over any container whose elements name their
// kind as `.column.code`, or RegisterCoverage{{100, 101}} for a list of codes.
std::set<int>& CoveredKindCodes();

struct RegisterCoverage {
    explicit RegisterCoverage(std::initializer_list<int> codes) {
        for (int code : codes) CoveredKindCodes().insert(code);
    }
    template <class Cases>
    explicit RegisterCoverage(const Cases& cases) {
        for (const auto& c : cases) CoveredKindCodes().insert(c.column.code);
    }
};

#define ZEM_KIND_CASES(name)                                         \
    static ::zem::testing::CaseList name();                          \
    static ::zem::testing::RegisterKindCases name##Registration(name); \
    static ::zem::testing::CaseList name()

inline constexpr std::int32_t ND = kNoData;

// A price column showing each day's own close (window 260..260).
inline Col PlainPrice() { return {kStockPrice, {{6, 260}, {7, 260}}}; }

}  // namespace zem::testing
