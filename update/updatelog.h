#pragma once
// The reporting side of an automated update: the scrolling status lines, the four statistics
// fields below them, and the log file that the run keeps open. The screen draws what the
// reporter receives; `zem update` prints it. Nothing here draws or waits.

#include <array>
#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

enum class StatsField : int { kLeftUpper = 0, kLeftLower = 1, kRightUpper = 2, kRightLower = 3 };

class UpdateReporter {
  public:
    virtual ~UpdateReporter() = default;
    // A status line, exactly 76 characters, at text row `row` (1 is the top row). overwrite:
    // drawn over the previous status line (a progress counter), not as a new line.
    virtual void StatusLine(int row, std::string_view line, bool overwrite) = 0;
    // The marker (75 characters, dash and blank alternating) at the row the next line will take.
    virtual void MarkerLine(int /*row*/) {}
    // One of the statistics fields in the box below the status lines.
    virtual void StatsFieldChanged(StatsField /*field*/, std::string_view /*text*/) {}
};

// The 75-character marker line: dash, blank, dash ... dash.
std::string MarkerText();

class UpdateLog {
  public:
    UpdateLog(Store& st, UpdateReporter* reporter) : st_(st), reporter_(reporter) {}
    ~UpdateLog() { Close(); }
    UpdateLog(const UpdateLog&) = delete;
    UpdateLog& operator=(const UpdateLog&) = delete;

    // Opens the log file for the job: appending (the startup's lines stay) or emptied. When
    // logging is off or the file cannot be written, the job runs without it.
    void Open(bool truncate);
    // Writes out what is buffered and closes the file.
    void Close();
    bool IsOpen() const { return open_; }

    // ShowLogLine: the text made exactly 76 characters, copied to the log file when it begins
    // with ">" or "**" (or "NEWS A" once the cache window reaches the last symbol), shown at
    // logRow, which then moves on (wrapping above textRows - 6).
    void Show(std::string_view text);
    // A progress line drawn over the previous status line; it never reaches the log file.
    void Overwrite(std::string_view text);
    // A direct write to the log file: "\n" + text.
    void WriteRaw(std::string_view text);

    void SetField(StatsField field, std::string text);
    const std::array<std::string, 4>& Fields() const { return fields_; }
    const std::array<bool, 4>& FieldsShown() const { return shown_; }

    // Starts the status area at its first line.
    void ResetRows() {
        logRow = 1;
        lastRow = 1;
    }

    int logRow = 1;
    int textRows = 25;       // rows of the client area, set by the screen
    bool scriptRun = false;  // a script generation draws no marker lines

  private:
    void Flush();

    Store& st_;
    UpdateReporter* reporter_;
    bool open_ = false;
    bool truncatePending_ = false;
    std::string path_;
    std::string buffer_;
    int lastRow = 1;
    std::array<std::string, 4> fields_{};
    std::array<bool, 4> shown_{};
};

}  // namespace zem
