#include "update/updatelog.h"

#include <algorithm>

#include "store/filesystem.h"
#include "store/log.h"

namespace zem {

namespace {
// Buffered log text is written out at this size, so a long run never holds much of it.
constexpr std::size_t kFlushBytes = 64 * 1024;
}  // namespace

std::string MarkerText() {
    std::string marker(75, ' ');
    for (std::size_t i = 0; i < marker.size(); i += 2) marker[i] = '-';
    return marker;
}

void UpdateLog::Open(bool truncate) {
    Close();
    if (st_.logEnabled != 1) return;
    path_ = LogPath(st_);
    if (path_.empty()) return;
    open_ = true;
    truncatePending_ = truncate;
    buffer_.clear();
    if (truncate) Flush();  // the file is emptied even when the job writes nothing to it
}

void UpdateLog::Close() {
    if (!open_) return;
    Flush();
    open_ = false;
}

void UpdateLog::Flush() {
    if (!open_) return;
    FileSystem& fs = st_.fs != nullptr ? *st_.fs : DefaultFileSystem();
    if (!fs.AppendFile(path_, buffer_, truncatePending_)) open_ = false;
    truncatePending_ = false;
    buffer_.clear();
}

void UpdateLog::WriteRaw(std::string_view text) {
    if (!open_ || st_.logEnabled != 1) return;
    // The buffer holds the file's bytes: "\n%s" as a text stream writes it. The texts here
    // never hold a line end of their own.
    buffer_.append("\r\n");
    buffer_.append(text);
    if (buffer_.size() >= kFlushBytes) Flush();
}

void UpdateLog::Show(std::string_view text) {
    // The line made exactly 76 characters: cut at its first NUL among the first 76, padded with
    // blanks (NormaliseLogLine without a string per line: every quote line comes through here).
    std::array<char, kLogLineWidth> buf;
    std::size_t n = 0;
    while (n < text.size() && n < kLogLineWidth && text[n] != '\0') {
        buf[n] = text[n];
        ++n;
    }
    std::fill(buf.begin() + static_cast<std::ptrdiff_t>(n), buf.end(), ' ');
    const std::string_view line(buf.data(), buf.size());
    if (open_ && LogLineReachesFile(st_, line)) WriteRaw(line);
    if (reporter_ != nullptr) reporter_->StatusLine(logRow, line, false);
    lastRow = logRow;
    if (logRow < textRows - 6) {
        ++logRow;
        if (!scriptRun && reporter_ != nullptr) reporter_->MarkerLine(logRow);
    } else {
        logRow = 1;
    }
}

void UpdateLog::Overwrite(std::string_view text) {
    if (reporter_ != nullptr) reporter_->StatusLine(lastRow, NormaliseLogLine(text), true);
}

void UpdateLog::SetField(StatsField field, std::string text) {
    const auto i = static_cast<std::size_t>(field);
    if (reporter_ != nullptr) reporter_->StatsFieldChanged(field, text);
    fields_[i] = std::move(text);
    shown_[i] = true;
}

}  // namespace zem
