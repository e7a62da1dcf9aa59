/*
 * Writes the run's log file through the store's file system, or the default one when st.fs is
 * null. StartLog sets logEnabled once per run by truncating the file. AppendLog and RestartLog
 * then write only while logEnabled is 1, except for a forced append. Every write goes through
 * ToCrLf, and LogLineReachesFile decides which status lines are appended.
 */
#include "store/log.h"

#include <algorithm>

#include "store/filesystem.h"
#include "store/paths.h"

namespace zem {

namespace {
FileSystem& FsOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }
}  // namespace

std::string LogPath(const Store& st) {
    const std::string& raw = st.fileNames[kLogFile];
    // A slot name that starts with a blank turns off the log file, even when text follows the
    // blank.
    if (raw.empty() || raw.front() == ' ') return {};
    return SlotPath(st, kLogFile);
}

std::string ToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is added only before a lone LF, so "a\r\nb\n" becomes "a\r\nb\r\n", and converting
        // a text twice gives the same result.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

void StartLog(Store& st) {
    const std::string path = LogPath(st);
    const std::string text = "\nStart ZEM/2 V2.2 for Windows\nStart List     = " +
                             st.fileNames[kStartList];
    if (path.empty() || !FsOf(st).AppendFile(path, ToCrLf(text), /*truncate=*/true)) {
        st.logEnabled = 0;
        return;
    }
    st.logEnabled = 1;
}

bool AppendLog(Store& st, std::string_view text, bool force) {
    if (st.logEnabled != 1 && !force) return false;
    const std::string path = LogPath(st);
    if (path.empty()) return false;
    return FsOf(st).AppendFile(path, ToCrLf(text), /*truncate=*/false);
}

bool RestartLog(Store& st, std::string_view text) {
    if (st.logEnabled != 1) return false;
    const std::string path = LogPath(st);
    if (path.empty()) return false;
    return FsOf(st).AppendFile(path, ToCrLf(text), /*truncate=*/true);
}

std::string NormaliseLogLine(std::string_view logLine) {
    std::string line(logLine.substr(0, std::min(logLine.size(), kLogLineWidth)));
    if (const auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    line.resize(kLogLineWidth, ' ');
    return line;
}

bool LogLineReachesFile(const Store& st, std::string_view line) {
    if (st.logEnabled != 1) return false;
    if (line.starts_with(">") || line.starts_with("**")) return true;
    return line.starts_with("NEWS A") && st.cacheFirst + st.cacheSize > st.stockCount;
}

}  // namespace zem
