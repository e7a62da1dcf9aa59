// zem update: the automated update or script generation that the update-date screen starts,
// run unpaced. Prints every status line as the screen shows it (trailing blanks trimmed; a
// progress line that the screen writes over its previous line replaces it), then the
// statistics fields; writes the log file as the screen would.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "store/workspace.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem::cli {

namespace {

std::string WithoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : text.substr(0, end + 1));
}

class PrintingReporter : public UpdateReporter {
  public:
    // quiet: no status lines (the statistics only). progress: a one-line count of the lines
    // read, redrawn on stderr (a terminal) now and then.
    PrintingReporter(std::ostream& out, bool quiet, bool progress)
        : out_(out), quiet_(quiet), progress_(progress) {}
    ~PrintingReporter() override { Flush(); }
    void StatusLine(int, std::string_view line, bool overwrite) override {
        ShowProgress();
        if (line.find("Open Failed For") != std::string_view::npos)
            openFailure_ = WithoutTrailingBlanks(line);
        if (quiet_) return;
        if (!overwrite) Flush();
        pending_ = WithoutTrailingBlanks(line);
        hasPending_ = true;
    }
    void Flush() {
        if (hasPending_) out_ << pending_ << '\n';
        hasPending_ = false;
    }
    // The last line that told of a file that could not be opened, as the screen shows it.
    const std::string& OpenFailure() const { return openFailure_; }
    void EndProgress() {
        if (progress_ && shown_) std::fputs("\r\033[K", stderr);
    }

  private:
    void ShowProgress() {
        ++lines_;
        if (!progress_ || lines_ % 65536 != 0) return;
        std::fprintf(stderr, "\rzem update: %lld lines\033[K", lines_);
        std::fflush(stderr);
        shown_ = true;
    }

    std::ostream& out_;
    bool quiet_;
    bool progress_;
    long long lines_ = 0;
    bool shown_ = false;
    std::string pending_;
    bool hasPending_ = false;
    std::string openFailure_;
};

bool ParseType(const std::string& word, int& type) {
    static const std::map<std::string, int> kTypes = {{"daily", kDailyUpdate},
                                                      {"holiday", kHolidayUpdate},
                                                      {"historical", kHistoricalUpdate},
                                                      {"script", kGenerateScript}};
    const auto it = kTypes.find(word);
    if (it == kTypes.end()) return false;
    type = it->second;
    return true;
}

bool ParseSource(const std::string& word, int& source) {
    static const std::map<std::string, int> kSources = {{"dowjones", kDowJones},
                                                        {"compuserve", kCompuServe},
                                                        {"genie", kGenie},
                                                        {"prodigy", kProdigy},
                                                        {"other", kOther}};
    const auto it = kSources.find(word);
    if (it == kSources.end()) return false;
    source = it->second;
    return true;
}

}  // namespace

int RunUpdate(const Args& args, std::ostream& out, std::ostream& err) {
    static constexpr std::string_view kOptions[] = {"start", "root", "type", "source", "quiet"};
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) {
            err << "zem update: unknown option --" << name << '\n';
            return kExitUsage;
        }
    }
    int type = 0;
    int source = kDowJones;  // the source dialog's preselected choice
    const std::string typeWord = args.Get("type").value_or("");
    if (!ParseType(typeWord, type)) {
        err << "zem update: --type daily|holiday|historical|script is required\n";
        return kExitUsage;
    }
    if (const auto word = args.Get("source"); word && !ParseSource(*word, source)) {
        err << "zem update: unknown source " << *word
            << " (dowjones, compuserve, genie, prodigy or other)\n";
        return kExitUsage;
    }
    if (!args.Get("start")) {
        err << "zem update: --start FILE is required\n";
        return kExitUsage;
    }
    Store st;
    WorkspaceLock lock;
    if (!OpenForCommand(st, args, /*colors=*/false, err, &lock, "zem update")) return kExitFailed;
    if (st.dataMode != kModeR) {
        err << "zem update: Data Modification Not Available (the stock data is read-only)\n";
        return kExitFailed;
    }

    UpdateState u;
    PrintingReporter reporter(out, args.Has("quiet"), ::isatty(STDERR_FILENO) == 1);
    UpdateLog log(st, &reporter);
    ChooseUpdate(st, u, type, source);
    const int kind = st.updateKind;
    RunUpdateJob(st, u, log);
    reporter.EndProgress();
    reporter.Flush();
    static constexpr StatsField kOrder[] = {StatsField::kLeftUpper, StatsField::kLeftLower,
                                            StatsField::kRightUpper, StatsField::kRightLower};
    for (StatsField f : kOrder) {
        const auto i = static_cast<std::size_t>(f);
        if (log.FieldsShown()[i]) out << WithoutTrailingBlanks(log.Fields()[i]) << '\n';
    }
    if (kind == kKindDaily) {
        // The workstation passes through its startup screen after these updates, which rebuilds
        // the index average from the new data; also after a quote file that could not be
        // opened, since a pass over an earlier cache window may have written stock files.
        const StartStatus status = RebuildIndex(st, /*reloadCache=*/true);
        if (!status.ok()) {
            err << "zem: " << status.message << '\n';
            return kExitFailed;
        }
    }
    // The screen's line stands among the others on stdout; the error goes to stderr as well.
    if (u.openFailed) {
        const std::string& line = reporter.OpenFailure();
        const std::size_t text = line.find_first_not_of(">* ");
        err << "zem update: "
            << (text == std::string::npos ? std::string("a file could not be opened")
                                          : line.substr(text))
            << '\n';
        return kExitFailed;
    }
    // A stock file left as it was (damaged, or its rewrite failed) is a failure of the run, and
    // so is a quote file that gave nothing but errors (a file of another source, say), and a
    // quote of a day the date has not reached.
    const bool nothingButErrors = u.totalErrors > 0 && u.stocksUpdated == 0;
    return u.fileErrors > 0 || u.laterQuotes > 0 || nothingButErrors ? kExitFailed : kExitOk;
}

}  // namespace zem::cli
