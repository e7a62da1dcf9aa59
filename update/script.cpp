#include "update/script.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "store/access.h"
#include "store/filesystem.h"
#include "store/paths.h"

namespace zem {

namespace {

std::string Format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

FileSystem& FsOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }

// A template as a text stream reads it: CR LF and lone CR become LF.
std::optional<std::string> ReadTemplate(Store& st, int slot) {
    const std::string path = SlotPath(st, slot);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> bytes = FsOf(st).ReadFile(path, file_limit::kTemplate);
    if (!bytes) return std::nullopt;
    std::string text;
    text.reserve(bytes->size());
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        const char c = (*bytes)[i];
        if (c == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

// The output as a text stream writes it: every LF becomes CR LF.
std::string ToDosText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// The symbol of stock n as a script names it: up to the first blank, at most 7 characters.
void AppendSymbol(Store& st, int n, std::string& out) {
    SelectSymbol(st, SelectMode::kLoad, n);
    const StockRecord& rec = st.workRecord;
    for (int i = 0; i < kSymbolLength && rec.symbol[i] != ' ' && rec.symbol[i] != '\0'; ++i)
        out.push_back(rec.symbol[i]);
}

// One copy of template 2 with its markers replaced; n is the last stock written. Returns the
// number of markers replaced.
int CopyGroupTemplate(Store& st, const std::string& tmpl, int& n, std::string& out) {
    int markers = 0;
    const std::size_t size = tmpl.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (tmpl[i] != '$') {
            out.push_back(tmpl[i]);
            continue;
        }
        // "$", "$$", "$$S" followed by something else are copied as they stand, together with
        // the character that ended them: scanning goes on after it, so a "$" read there starts
        // no marker.
        const std::size_t rest = size - i;
        if (rest < 2 || tmpl[i + 1] != '$') {
            out.append(tmpl, i, std::min<std::size_t>(rest, 2));
            i += std::min<std::size_t>(rest, 2) - 1;
            continue;
        }
        if (rest < 3 || tmpl[i + 2] != 'S') {
            out.append(tmpl, i, std::min<std::size_t>(rest, 3));
            i += std::min<std::size_t>(rest, 3) - 1;
            continue;
        }
        if (rest < 4 || (tmpl[i + 3] != '1' && tmpl[i + 3] != '2')) {
            out.append(tmpl, i, std::min<std::size_t>(rest, 4));
            i += std::min<std::size_t>(rest, 4) - 1;
            continue;
        }
        const char which = tmpl[i + 3];
        i += 3;
        if (which == '1') {
            // A stock past the last one is never asked for: the copy ends here.
            if (n + 1 > st.stockCount) return markers;
            n += 1;
        } else {
            n = std::min(n + 1, st.stockCount);
        }
        if (n < 1) return markers;
        AppendSymbol(st, n, out);
        ++markers;
    }
    return markers;
}

}  // namespace

bool GenerateScript(Store& st, UpdateLog& log) {
    const std::string outName = SlotName(st, kScriptOut);
    const std::string outPath = SlotPath(st, kScriptOut);
    log.Show(">>> ZEM Script Generation In Progress");
    log.Show(Format(">>> Output Script File  = %s ", outName.c_str()));
    // Opening the output replaces an existing script, as creating it anew would.
    if (outPath.empty() || !FsOf(st).WriteFileAtomic(outPath, "")) {
        log.Show("*** Open Failed For Output Script File ");
        log.Show(">>> Script Generation End");
        return false;
    }
    std::string out;
    bool complete = false;
    log.Show(Format(">>> Input Script File 1 = %s ", SlotName(st, kScript1).c_str()));
    if (const std::optional<std::string> first = ReadTemplate(st, kScript1); !first) {
        log.Show("*** Open Failed For Input Script File 1");
    } else {
        out += *first;
        int n = 0;
        bool groupsDone = true;
        for (int copy = 0;; ++copy) {
            const std::optional<std::string> group = ReadTemplate(st, kScript2);
            if (copy == 0)
                log.Show(Format(">>> Input Script File 2 = %s ", SlotName(st, kScript2).c_str()));
            if (!group) {
                log.Show("*** Open Failed For Input Script File 2");
                groupsDone = false;
                break;
            }
            const std::string progress =
                Format("... Generating Script File For Symbol %d    ", n + 1);
            if (copy == 0)
                log.Show(progress);
            else
                log.Overwrite(progress);
            const int markers = CopyGroupTemplate(st, *group, n, out);
            if (markers == 0 || n >= st.stockCount) break;
        }
        if (groupsDone) {
            log.Show(Format(">>> Input Script File 3 = %s ", SlotName(st, kScript3).c_str()));
            if (const std::optional<std::string> last = ReadTemplate(st, kScript3); !last) {
                log.Show("*** Open Failed For Input Script File 3");
            } else {
                out += *last;
                complete = true;
            }
        }
    }
    if (!FsOf(st).WriteFileAtomic(outPath, ToDosText(out))) {
        log.Show("*** Open Failed For Output Script File ");
        complete = false;
    }
    log.Show(">>> Script Generation End");
    return complete;
}

}  // namespace zem
