#pragma once
// The stock file of one symbol (data mode R, and INDEX.DAT in every mode): 13 text lines of
// offset-32 digits, each ended by CR LF. Grammar: docs/formats/stockfile.md.

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr int kDataLines = 10;    // lines "g".."p", 52 days each
inline constexpr int kOldDataLines = 5;  // one-year form, lines "G".."K"
inline constexpr int kDaysPerLine = 52;
inline constexpr int kDayChars = 7;        // closeWhole 2 digits, volCents 5 digits
inline constexpr int kMaxStockLine = 400;  // longer lines are cut into pieces of 400

// The calendar a stock file is read against: the current SystemDate and year starts.
struct StockFileFrame {
    int sysYear = 94;
    int sysDay = 0;
    int lastPos = 0;
    int yearStartPrev = 0;  // yearStart of trading year sysYear - 1
    int yearStartCur = 0;   // yearStart of trading year sysYear
};
StockFileFrame FrameOf(const Store& st);

// The bytes of a stock file for rec, written in the frame (sysYear, yearStart of that year).
std::string EncodeStockFile(const StockRecord& rec, int sysYear, int yearStart);

// Reads a stock file over rec (which holds the blank record of the symbol: the symbol always
// comes from the stock list). True when the last data line was reached; rec then holds the
// file's days (realigned by one week when written a week behind the frame), name and values.
// False leaves rec as it was. Never fails on damaged bytes: digits out of range read as
// whatever they are, clamped to what the record holds.
// A file is whole only when its data lines came in order, each once, all "g".."p" or all
// "G".."K", with no name, values or frame line after the first of them.
// info, when given, receives the frame line the file carries. realign=false keeps the days
// where the file has them even when it was written one week behind the frame.
struct StockFileFrameLine {
    bool present = false;  // a frame line with both digits
    int year = 0;
    int yearStart = 0;
};
bool DecodeStockFile(std::string_view bytes, const StockFileFrame& frame, StockRecord& rec,
                     StockFileFrameLine* info = nullptr, bool realign = true);

}  // namespace zem
