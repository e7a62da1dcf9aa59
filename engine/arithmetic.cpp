// Column math: two columns, or a column and a constant, combined row by row.
#include <cstdlib>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/store.h"

namespace zem {
namespace {

struct Operand {
    std::span<const std::int32_t> row;  // empty: the constant (or 0) on every row
    std::int32_t constant = 0;
    std::int64_t max = 0;

    std::int32_t At(int r) const { return row.empty() ? constant : row[r]; }
};

// Column `oneBased` (1..maxColumns) with its maximum, or 0 on every row.
Operand ColumnOperand(ColumnContext& ctx, int oneBased) {
    Operand op;
    if (oneBased >= 1 && oneBased <= ctx.st.maxColumns) {
        op.row = ctx.eng.Work(oneBased - 1);
        op.max = op.row[kMaximumCell];
    }
    return op;
}

// The magnitude class of a maximum: above 10^(k+1) gives k + 1, from 7 down to 0.
int MagnitudeClass(std::int64_t v) {
    int c = 0;
    std::int64_t limit = 10;
    while (c < 7 && v > limit) {
        ++c;
        limit *= 10;
    }
    return c;
}

// Divisors that keep a product of two large columns within 32 bits; the product comes out
// smaller than the true one by fA * fB.
void ProductDivisors(std::int64_t maxA, std::int64_t maxB, std::int64_t& fA, std::int64_t& fB) {
    fA = 1;
    fB = 1;
    if (maxA <= 45000 && maxB <= 45000) return;
    const int dB = MagnitudeClass(maxB);
    constexpr std::int64_t kBDivisor[8] = {1, 1, 1, 1, 10, 100, 1000, 10000};
    fB = kBDivisor[dB];
    const int cA = MagnitudeClass(maxA);
    int dA = 0;
    if (maxA > 10000000 && dB >= 1) {
        dA = 3;
        fA = 1000;
    } else if (maxA > 1000000 && maxA <= 10000000 && dB >= 2) {
        dA = 2;
        fA = 100;
    } else if (maxA > 100000 && maxA <= 1000000 && dB >= 3) {
        dA = 1;
        fA = 10;
    }
    if (cA - dA + dB - 7 <= 0) fB = 1;
}

// The scale of a column-by-column division: larger when B outgrows A, so small ratios keep
// digits (the column then shows thousandths or ten-thousandths with two decimals).
std::int64_t DivisionScale(std::int64_t maxA, std::int64_t maxB) {
    if (maxA == 0 || maxB == 0) return 100;
    const std::int64_t a = std::llabs(maxA);
    const std::int64_t b = std::llabs(maxB);
    if (a * 10 < b) return 10000;
    if (b > a) return 1000;
    return 100;
}

}  // namespace

void ColumnMath(ColumnContext& ctx) {
    const int operation = ctx.Param(5);
    const Operand a = ColumnOperand(ctx, ctx.Param(6));
    Operand b;
    int op = operation;
    if (operation >= 4 && operation <= 7) {
        op = operation - 4;
        b.constant = ctx.Param(7) * 100 + ctx.Param(4);
        b.max = b.constant;
    } else {
        b = ColumnOperand(ctx, ctx.Param(7));
    }
    const std::int64_t scale = operation == 3 ? DivisionScale(a.max, b.max) : 100;
    std::int64_t fA = 1;
    std::int64_t fB = 1;
    if (op == 2) ProductDivisors(a.max, b.max, fA, fB);

    auto out = ctx.Row();
    auto result = ctx.Result();
    for (int r = 0; r < ctx.rowCount; ++r) {
        const std::int64_t x = a.At(r);
        const std::int64_t y = b.At(r);
        std::int32_t v = kNoData;
        if (x != kNoData && y != kNoData) {
            switch (op) {
                case 0:
                    v = ClampToCell(x + y);
                    break;
                case 1:
                    v = ClampToCell(x - y);
                    break;
                case 2:
                    v = ClampToCell((x / fA) * (y / fB) / 100);
                    break;
                case 3:
                    v = y != 0 ? ClampToCell(x * scale / y) : kNoData;
                    break;
                default:
                    v = ClampToCell(x);
                    break;
            }
        }
        out[r] = v;
        result[r] = v;
    }
}

}  // namespace zem
