// The quote file of the demo workspace read by an update in one of its layouts: daily quotes of
// each source (and their whole-share variant), historical quotes of Dow Jones and CompuServe.
#include <iterator>

#include "fuzz/support.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::pair<int, int> kLayouts[] = {
        {kDailyUpdate, kDowJones},        {kDailyUpdate, kCompuServe},
        {kDailyUpdate, kGenie},           {kDailyUpdate, kProdigy},
        {kDailyUpdate, kOther},           {kHistoricalUpdate, kDowJones},
        {kHistoricalUpdate, kCompuServe}, {kHistoricalUpdate, kOther}};
    fuzz::Workspace w = fuzz::OpenedDemo();
    w.files.files[fuzz::InRoot("ZEM2W/QUOTES/PCPLUS.LOG")] = std::string(fuzz::AsText(data, size));
    Store& st = w.st;
    // One update per input keeps the runs short; the length chooses the layout, so that the
    // mutations of every input meet every layout.
    const auto& [type, source] = kLayouts[size % std::size(kLayouts)];
    UpdateState u;
    UpdateLog log(st, nullptr);
    ChooseUpdate(st, u, type, source);
    RunUpdateJob(st, u, log);
    return 0;
}
