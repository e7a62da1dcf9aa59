#pragma once
// The fixed records of the data store: one symbol's two years of closes and volumes, table
// and column definitions. Layouts are exact (a StockRecord is 3200 bytes, ten fill a 32000-byte
// cache block) because other code relies on field order and widths.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zem {

inline constexpr int kDays = 520;           // days in the history window (two trading years)
inline constexpr int kYearDays = 260;       // trading days per year: 52 weeks of 5 weekdays
inline constexpr int kWeekDays = 5;
inline constexpr int kRecordsPerBlock = 10; // StockRecords per cache block
inline constexpr int kRowLength = 523;      // ColumnWork row: 520 days + average, minimum, maximum
inline constexpr int kSymbolLength = 7;
inline constexpr int kNameLength = 19;
inline constexpr int kTableNameLength = 27;
inline constexpr int kColumnParams = 13;
inline constexpr int kMaxClose = 999999;    // 9999.99 in hundredths
inline constexpr int kMaxVolume = 21474836; // the largest volume volCents can hold
inline constexpr int kNoHeld = 22222;       // heldSymbol when the WorkRecord holds no selection

// One symbol. Day d holds close (hundredths) = closeWhole[d] * 100 + volCents[d] % 100 and
// volume = volCents[d] / 100; a close of 0 means the day has no data.
struct StockRecord {
    std::int32_t volCents[kDays];
    std::int16_t closeWhole[kDays];
    std::int16_t quarterEps[16];  // hundredths, signed; in data mode M [0] file number, [1] fields
    std::int16_t epsDate;         // month * 100 + two-digit year
    std::int16_t target1Whole;
    std::int16_t target2Whole;
    std::int16_t targetCents;     // hundredths of target 1 * 100 + hundredths of target 2
    std::int16_t reserved;        // always written as 0
    std::int16_t indexDay;        // IndexRecord only: sysDay of the last index computation
    std::int16_t spare[2];
    char symbol[8];  // 7 characters blank-padded, NUL
    char status[4];  // status character and three blanks
    char name[20];   // 19 characters blank-padded, NUL

    // The 24 int16 values from quarterEps to spare, in file order.
    std::int16_t* values() { return quarterEps; }
    const std::int16_t* values() const { return quarterEps; }
};
static_assert(sizeof(StockRecord) == 3200, "a StockRecord is exactly 3200 bytes");
static_assert(offsetof(StockRecord, quarterEps) == 3120);
static_assert(offsetof(StockRecord, symbol) == 3168);
static_assert(offsetof(StockRecord, name) == 3180);

inline constexpr int kRecordValues = 24;

// The close of day d in hundredths.
inline std::int32_t CloseOf(const StockRecord& r, int d) {
    return r.closeWhole[d] * 100 + r.volCents[d] % 100;
}
// The volume of day d in whole shares.
inline std::int32_t VolumeOf(const StockRecord& r, int d) { return r.volCents[d] / 100; }
// Stores both halves of day d together; close in hundredths 0..kMaxClose, volume 0..kMaxVolume.
// The largest volume only fits beside hundredths up to 47 (2^31 - 1 = 21474836 * 100 + 47), so a
// volume the record cannot hold is stored as the largest one it can.
inline void SetDay(StockRecord& r, int d, std::int32_t close, std::int32_t volume) {
    const std::int64_t packed = std::int64_t{volume} * 100 + close % 100;
    const std::int64_t largest = INT32_MAX - (INT32_MAX % 100 < close % 100 ? 100 : 0);
    r.closeWhole[d] = static_cast<std::int16_t>(close / 100);
    r.volCents[d] = static_cast<std::int32_t>(packed > largest ? largest - largest % 100 + close % 100
                                                               : packed);
}

struct TableDef {
    char name[28];    // 27 characters blank-padded, NUL
    char options[4];  // a spare table has "2000"
};
static_assert(sizeof(TableDef) == 32);

struct ColumnDef {
    std::int16_t params[kColumnParams];  // params[0] is the ColumnType; 0 = no column
    char colName[28];                    // 27 characters blank-padded, NUL
};

}  // namespace zem
