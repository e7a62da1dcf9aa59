#pragma once
// The state of one automated update or script generation: the choices the update-date screen
// made, the quote reader's line and its state across lines, the quote table, the counters and
// the run's progress. Lives beside the Store (which keeps only what other screens share:
// updateMode, updateKind, dataChanged).

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zem {

// Layouts of the quote file (and the two runs without one).
enum QuoteSource : int {
    kDowJonesDaily = 0,
    kDowJonesHistorical = 2,
    kGenieDaily = 3,
    kCompuServeDaily = 4,
    kCompuServeHistorical = 5,
    kProdigyDaily = 6,
    kHolidayRun = 9,
    kScriptRun = 10
};

// updateKind values (Store::updateKind).
inline constexpr int kKindHistorical = 0;
inline constexpr int kKindDaily = 2;

// The quote line: at most 90 characters, then two blanks and a NUL. The buffer is longer so that
// the fixed-column tests past the line's end read blanks.
inline constexpr int kQuoteLineMax = 90;
inline constexpr int kQuoteBuffer = 160;

// runState.
inline constexpr int kRunIdle = 0;
inline constexpr int kRunTickAwaited = 1;
inline constexpr int kRunRepainted = 2;
inline constexpr int kRunEndOfFile = 9;

// One entry of the quote table. close -1 marks a missing quote. carry is the historical
// "no trading, carry the close forward" marker (a flag of its own, so a real close of 0.01
// stays a close).
struct QuoteEntry {
    std::int32_t volume = -1;
    std::int32_t close = -1;
    bool carry = false;
    bool later = false;  // daily: the file quoted the symbol for a day after the update day
};

// A lookup of 7-character symbols to the first symbol number holding them, over the cache
// window or the SymbolTable window; rebuilt when its window moves.
struct SymbolIndex {
    std::unordered_map<std::uint64_t, int> numbers;
    int first = -1;
    int last = -1;
};

// Where a run stands between calls of RunQuoteUpdate: reading the quote file, or writing the
// window's stock files back at the end of a daily pass.
enum class RunPhase { kIdle, kReading, kWriting, kOver };

struct UpdateState {
    // Chosen by the update-date screen (or `zem update`).
    int quoteSource = kDowJonesDaily;
    int quoteVariant = 0;  // 1: volumes in the file are whole shares, divided by 100
    int updateFirst = 0;   // DayIndex range a run may write
    int updateLast = 0;

    // Counters (16-bit in the 16-bit design; never near the limit here).
    int stocksUpdated = 0;
    int daysUpdated = 0;
    int totalDays = 0;
    int symbolErrors = 0;
    int totalErrors = 0;
    int fieldError = 0;
    int fileErrors = 0;  // stock files left as they were: damaged, or their rewrite failed
    int laterQuotes = 0;  // daily quotes dated after the update day, not stored

    // Pacing and progress.
    int runState = kRunIdle;
    int runCount = 0;  // jobs started since the program started
    RunPhase phase = RunPhase::kIdle;
    bool openFailed = false;  // the quote file or a script file could not be opened
    int writeNext = 0;        // the next symbol a daily pass writes back
    bool firstWindow = true;

    // The quote file of the current pass, read line by line. With quoteFile open, quoteBytes
    // holds only the piece of the file being read (memory does not depend on the file's size);
    // without it, quoteBytes is the whole text (tests give it directly).
    std::string quoteBytes;
    std::size_t quotePos = 0;
    std::string quotePath;
    std::shared_ptr<std::FILE> quoteFile;

    // The line being processed.
    std::array<char, kQuoteBuffer> quoteLine{};
    int lineLength = 0;
    int lineStart = 0;

    // Across lines.
    int lineNumber = 0;
    int recordStart = 0;  // lineNumber of the line that opened the current record; 0 none
    int recordSlot = 0;   // cache slot + 1 of the CompuServe daily record's symbol
    int carrySymbol = 0;  // cache slot + 1 handed to a following line without a symbol
    int quoteSymbol = 0;  // historical: number of the symbol of the current record
    std::array<char, 7> quoteKey{' ', ' ', ' ', ' ', ' ', ' ', ' '};  // and its key
    int collectSymbol = 0;  // historical: the symbol whose days are being collected
    std::array<char, 7> collectKey{' ', ' ', ' ', ' ', ' ', ' ', ' '};

    // The quote table: daily runs by cache slot + 1, historical runs by DayIndex.
    std::vector<QuoteEntry> quoteTable;

    // Symbol lookups of the reader.
    SymbolIndex cacheIndex;
    SymbolIndex namesIndex;

    // A run has lines to read or files to write back.
    bool Running() const { return phase == RunPhase::kReading || phase == RunPhase::kWriting; }
};

}  // namespace zem
