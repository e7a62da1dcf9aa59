#pragma once
// The state of the data store, created once by main (tests create their own) and passed by
// reference. Field names are the system's own; defaults are those of a fresh start before the
// start list is read.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/filesystem.h"
#include "store/records.h"

namespace zem {

class FileSystem;   // store/filesystem.h
struct DateChange;  // store/datechange.h

// Where the store reports progress of long steps (the startup box's status line, the loading
// lines of the cache). The GUI draws them; the headless companion ignores or prints them.
class StoreReporter {
  public:
    virtual ~StoreReporter() = default;
    // One status text, as the startup box shows it (unpadded; the box pads to 31 characters).
    virtual void StatusLine(std::string_view text) = 0;
};

// File-name slots of the start list (slot 12 is unused).
enum FileSlot : int {
    kParmsFile = 0,
    kTableFile = 1,
    kStockList = 2,
    kLogFile = 3,
    kQuoteFile = 4,
    kScript1 = 5,
    kScript2 = 6,
    kScript3 = 7,
    kScriptOut = 8,
    kStartList = 9,
    kColorFile16 = 10,
    kColorFile256 = 11,
    kDataDir = 13,
    kEpsFile = 14,
    kNotesDir = 15,
    kPaletteFile = 16,
    kFileSlots = 17
};

enum DataMode : int { kModeR = 0, kModeP = 4, kModeT = 6, kModeM = 7 };

struct Store {
    // Outside world.
    FileSystem* fs = nullptr;           // every file access goes through it
    StoreReporter* reporter = nullptr;  // status lines of long loads; may be null
    std::string rootDir;                // the "drive root" for names beginning with a separator
    std::string startDir;               // directory of the start list ("current directory")

    // Configuration (start list and parameter file).
    // Names as the start list gives them (DOS form; see paths.h to turn them into host paths).
    std::array<std::string, kFileSlots> fileNames{"\\ZEM2W\\PARMS.ZEM",
                                                  "\\ZEM2W\\TABLE.ZEM",
                                                  "BASENAME",
                                                  "\\ZEM2W\\LOG.ZEM",
                                                  "\\PCPLUS\\PCPLUS.LOG",
                                                  "\\ZEM2W\\ASP\\DJNR1.ASP",
                                                  "\\ZEM2W\\ASP\\DJNR2.ASP",
                                                  "\\ZEM2W\\ASP\\DJNR3.ASP",
                                                  "\\ZEM2W\\ASP\\DJDAY.ASP",
                                                  "START.ZEM",
                                                  "\\ZEM2W\\C01.ZEM",
                                                  "\\ZEM2W\\C02.ZEM",
                                                  "",
                                                  "\\ZEM2W\\DATA\\",
                                                  "\\ZEM2W\\EPS.ZEM",
                                                  "\\ZEM2W\\NOTES\\",
                                                  "\\ZEM2W\\PALETTE.ZEM"};
    int dataMode = kModeR;
    int maxColors = 16;
    int maxTables = 60;
    int maxColumns = 10;
    int indexCount = 260;
    int rankCount = 260;
    int symbolRows = 0;
    int penWidth = 1;
    int logEnabled = 1;
    int dateFirst = 0;
    int waitCursorOff = 1;
    int optionFlags = 0;   // parameter file "x" character 5
    int parmSpare = 0;     // parameter file "y" character 3
    int timerSetting = 0;  // graph slide-show interval, 100 ms units
    int updateType = 0;    // update type chosen in the update-date screen
    int rangeIndex = 0;    // graph range index 0..15
    int drawWidth = 0;     // client area of the main window
    int drawHeight = 0;

    // Calendar frame.
    int sysYear = 94;
    int sysDay = 0;
    int lastPos = 0;
    int weekShift = 0;
    // Trading days from the SystemDate up to the highest date ever reached (0: the date is the
    // highest). A day reached for the first time starts without data; see store/datechange.h.
    int highWaterGap = 0;
    std::array<int, 4> yearStart{};  // trading years sysYear-2, -1, 0, +1
    std::array<int, 4> leapYear{};

    // Symbols and cache.
    int stockCount = 0;
    int currentSymbol = 0;
    int loadedSymbol = 0;
    int heldSymbol = 0;
    int cacheFirst = 1;
    int groupFirst = 0;
    int cacheSize = 52;
    int namesFirst = 1;
    int namesSize = 520;
    bool cacheLoadedOnce = false;  // the stock list has been read completely once
    // Where each names window begins in the stock list as last read (stocklist.cpp), so that a
    // window load of an unchanged list starts reading at its window.
    struct StockListMarks {
        std::string text;                // the list as last read
        std::optional<FileStamp> stamp;  // the list's file when it was read, if settled
        int dataMode = 0;
        int namesSize = 0;
        std::vector<std::size_t> windowAt;  // window k: the byte symbol k x namesSize + 1 starts
        std::vector<bool> titleSeenAt;      // and whether the title line (mode T) lies before it
    } stockListMarks;
    std::vector<StockRecord> cache;  // cacheSize records; slot (s - 1) % cacheSize
    std::vector<char> symbolTable;   // namesSize * 7 characters, blank-padded
    StockRecord workRecord{};
    StockRecord indexRecord{};
    StockRecord* curRecord = &workRecord;
    std::array<char, 8> searchKey{};         // 7 characters and a terminator
    std::size_t allocationLimit = SIZE_MAX;  // test seam: bytes the cache blocks may obtain
    int cacheBlocks = 0;                     // 32000-byte blocks obtained for the cache
    // A date change a kill cut short, seen by an open that must write nothing: the stock files
    // it has not reached yet are moved as they load (store/datechange.h).
    std::shared_ptr<const DateChange> unfinishedDateChange;
    bool readOnlyOpen = false;  // the open writes no file (the readers: info, table, graph)
    // Host paths of stock files that exist but could not be read whole: their records are
    // blank, and writing them back would destroy what the user still has.
    std::set<std::string> damagedStockFiles;

    // Table definitions.
    std::vector<TableDef> tables;    // maxTables
    std::vector<ColumnDef> columns;  // maxTables * maxColumns, table-major
    int currentTable = 0;
    int lastTable = 0;
    int currentColumn = 0;

    // Colours.
    std::array<std::int16_t, 32> colorSlots{};
    std::vector<std::array<std::uint8_t, 3>> palette;  // entries of the palette file

    // Earnings.
    int earningsWindow = 0;  // cacheFirst of the last LoadEarnings; 0 = none

    // Shared flags.
    int tablesChanged = 0;
    int colorsChanged = 0;
    int dataChanged = 0;
    int parmsChanged = 0;
    int updateMode = 0;
    int updateKind = 0;
    int status = 0;               // global result word: 0 done, 4 a file failed
    bool startupShowing = false;  // the startup box shows loading lines
};

}  // namespace zem
