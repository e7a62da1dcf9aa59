/*
 * Fills each symbol record in the cache window from another product's data file. LoadForeignCache
 * names the file by data mode, reads it whole, and decodes its fixed-size records into a per-day
 * ForeignSeries. It then rescales volumes counted in whole units, packs closes and volumes into
 * the record and stores it. Mode P uses two-byte day numbers and IEEE values; the other modes use
 * MBF dates and values.
 */
#include "store/foreign.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/log.h"
#include "store/mbf.h"
#include "store/paths.h"
#include "store/stockcache.h"

namespace zem {
namespace {

constexpr std::size_t kValueBytes = 4;
constexpr std::size_t kDayNumberBytes = 2;  // mode P dates
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

const std::uint8_t* Bytes(std::string_view s, std::size_t at) {
    return reinterpret_cast<const std::uint8_t*>(s.data() + at);
}

// Value fields (0-based, after the date) holding the close and the volume.
int CloseField(int fields) { return fields == 7 ? 3 : 2; }

ForeignDate RecordDate(std::string_view rec, int dataMode) {
    if (dataMode == kModeP) {
        const auto b = Bytes(rec, 0);
        // The day number is two little-endian bytes.
        return DayNumberDate(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    }
    return MbfDate(Bytes(rec, 0));
}

std::int64_t Value(std::string_view rec, std::size_t at, int dataMode) {
    const std::int64_t v =
        dataMode == kModeP ? IeeeHundredths(Bytes(rec, at)) : MbfHundredths(Bytes(rec, at));
    // A negative close or volume becomes 0.
    return std::max<std::int64_t>(v, 0);
}

// The DOS name of the data file of a symbol's record; empty when the symbol is unfit.
std::string DataFileName(Store& st, const StockRecord& rec) {
    const std::string dir = DirectorySlotName(st, kDataDir);
    // In mode M the record's quarterEps[0] numbers the file, e.g. 12 gives "F12.DAT" under the
    // data directory.
    if (st.dataMode == kModeM) return dir + "F" + std::to_string(rec.quarterEps[0]) + ".DAT";
    const std::string stem = SymbolStemOrSkip(st, rec);
    if (stem.empty()) return {};
    if (st.dataMode == kModeP) return dir + stem + ".PRO";
    // The remaining mode keeps files in a subdirectory named by the stem's first letter: stem
    // "ABC" gives "A\ABC.NDX".
    return dir + stem.substr(0, 1) + "\\" + stem + ".NDX";
}

}  // namespace

int ForeignFields(int dataMode, int listedFields) {
    if (dataMode == kModeP) return 7;
    if (dataMode == kModeT) return 6;
    return listedFields == 5 ? 5 : 7;
}

ForeignSeries DecodeForeignFile(std::string_view bytes, int dataMode, int fields, const Store& st) {
    ForeignSeries series;
    std::size_t at = 0;
    if (dataMode == kModeT) {
        if (bytes.size() < kHeaderBytesT) return series;
        series.name.assign(bytes.substr(0, kNameBytesT));
        // The name's last byte is forced to NUL, so it always ends within its 20 bytes.
        series.name.back() = '\0';
        at = kHeaderBytesT;
    }
    const std::size_t dateBytes = dataMode == kModeP ? kDayNumberBytes : kValueBytes;
    // Mode P with 7 fields gives 2 + 6*4 = 26-byte records with the close at 14 and the volume at
    // 18. Mode T with 6 fields gives 24 bytes, close at 12 and volume at 16.
    const std::size_t recordBytes = dateBytes + static_cast<std::size_t>(fields - 1) * kValueBytes;
    const std::size_t closeAt =
        dateBytes + static_cast<std::size_t>(CloseField(fields)) * kValueBytes;
    // The loop condition drops a trailing partial record.
    for (; at + recordBytes <= bytes.size(); at += recordBytes) {
        const std::string_view rec = bytes.substr(at, recordBytes);
        const ForeignDate date = RecordDate(rec, dataMode);
        if (!date.valid) continue;
        const TradingDay day = TradingDayOf(st, date.year, date.month, date.day);
        // Records outside the calendar window are skipped. A later record for a day already set
        // overwrites it.
        if (!day.inWindow || day.dayIndex < 0 || day.dayIndex >= kDays) continue;
        const auto d = static_cast<std::size_t>(day.dayIndex);
        series.close[d] = Value(rec, closeAt, dataMode);
        series.volume[d] = Value(rec, closeAt + kValueBytes, dataMode);
    }
    return series;
}

void ScaleWholeVolumes(ForeignSeries& series) {
    int whole = 0;
    int fractional = 0;
    for (int d = 0; d < kDays; ++d) {
        if (series.close[static_cast<std::size_t>(d)] <= 0) continue;
        (series.volume[static_cast<std::size_t>(d)] % 100 == 0 ? whole : fractional) += 1;
    }
    // A tie keeps the volumes; 30 whole against 20 fractional divides them all.
    if (whole <= fractional) return;
    for (std::int64_t& v : series.volume) v /= 100;
}

void ComposeForeignDays(const ForeignSeries& series, StockRecord& rec) {
    for (std::size_t d = 0; d < static_cast<std::size_t>(kDays); ++d) {
        const auto close =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(series.close[d], 0, kMaxClose));
        const std::int32_t cents = close % 100;
        // volume * 100 + cents must stay within 32 bits.
        const std::int64_t largest = (kInt32Max - cents) / 100;
        const auto volume =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(series.volume[d], 0, largest));
        rec.closeWhole[d] = static_cast<std::int16_t>(close / 100);
        rec.volCents[d] = volume * 100 + cents;
    }
}

int LoadForeignCache(Store& st) {
    // The window is clipped at stockCount.
    const int last = std::min(st.cacheFirst + st.cacheSize - 1, st.stockCount);
    for (int i = st.cacheFirst; i <= last; ++i) {
        // Mode M needs the stored record, since its quarterEps give the file number and field
        // count; other modes start from a blank record.
        const int slot = st.dataMode == kModeM ? LoadRecord(st, i) : BlankRecord(st, i);
        if (slot < 0) continue;
        StockRecord& rec = st.workRecord;
        const int fields = ForeignFields(st.dataMode, rec.quarterEps[1]);
        ShowProgress(st, " LOADING STOCK CACHE : (%4.4d) ", i);
        const std::string name = DataFileName(st, rec);
        if (name.empty()) continue;
        const auto bytes = FilesOf(st).ReadFile(HostPath(st, name), file_limit::kForeignFile);
        // On a missing file the record is not stored, so it keeps what LoadRecord or BlankRecord
        // left.
        if (!bytes) {
            (void)AppendLog(st, "\nOpen failed for file " + name, /*force=*/true);
            continue;
        }
        ForeignSeries series = DecodeForeignFile(*bytes, st.dataMode, fields, st);
        ScaleWholeVolumes(series);
        ComposeForeignDays(series, rec);
        if (st.dataMode == kModeT && !series.name.empty())
            std::memcpy(rec.name, series.name.data(), sizeof rec.name);
        (void)StoreRecord(st, i);
    }
    // Every failure is only logged or skipped, so the result is always 0.
    return st.status = 0;
}

}  // namespace zem
