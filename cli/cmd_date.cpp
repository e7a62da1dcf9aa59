// zem date: the update-date screen's date line, and its INCREASE / DECREASE buttons with the
// normalisation across years and any week shift of all stock files; the new date is kept in
// the parameter file.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "store/calendar.h"
#include "store/parmfile.h"
#include "update/datestep.h"
#include "update/weekshift.h"

namespace zem::cli {

namespace {

// Steps as many as the calendar could ever need: four years of trading days either way.
constexpr int kMaxSteps = 4 * kYearDays;

bool ParseSteps(const std::string& word, int& steps) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, steps);
    return ec == std::errc() && ptr == last && steps >= -kMaxSteps && steps <= kMaxSteps;
}

}  // namespace

int RunDate(const Args& args, std::ostream& out, std::ostream& err) {
    static constexpr std::string_view kOptions[] = {"start", "root", "show", "step"};
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) {
            err << "zem date: unknown option --" << name << '\n';
            return kExitUsage;
        }
    }
    const bool show = args.Has("show");
    const auto stepWord = args.Get("step");
    int steps = 0;
    if (show == stepWord.has_value() || (stepWord && !ParseSteps(*stepWord, steps))) {
        err << "zem date: give --show or --step N (N a whole number, at most " << kMaxSteps
            << " either way)\n";
        return kExitUsage;
    }
    if (!args.Get("start")) {
        err << "zem date: --start FILE is required\n";
        return kExitUsage;
    }
    Store st;
    // Showing the date only reads; a step writes the parameter file and may shift every file.
    WorkspaceLock lock;
    if (!OpenForCommand(st, args, /*colors=*/false, err, show ? nullptr : &lock, "zem date"))
        return kExitFailed;

    if (show) {
        const CalendarDate date = DateOf(st, 0, st.sysDay, st.sysYear);
        out << LastUpdateLine(date, st.sysDay) << '\n';
        return kExitOk;
    }
    CalendarDate date = DateOf(st, 0, st.sysDay, st.sysYear);
    // Every step's shift and new days, carried out on each stock file in one rewrite, together
    // with the new date.
    DateChange change = BeginDateChange(st);
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        date = steps > 0 ? IncreaseDate(st) : DecreaseDate(st);
        NoteDateStep(st, change, steps > 0);
    }
    const int notShifted = CommitDateChange(st, change);
    if (WriteParameterFile(st) != 0) {
        err << "zem date: the parameter file could not be written\n";
        return kExitFailed;
    }
    out << LastUpdateLine(date, st.sysDay) << '\n';
    if (notShifted > 0) {
        err << "zem date: " << notShifted << " stock file(s) not moved (see the log file)\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace zem::cli
