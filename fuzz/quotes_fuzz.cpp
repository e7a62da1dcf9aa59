// The quote file of the demo workspace read by an update in every layout: daily quotes of each
// source (and their whole-share variant), historical quotes of Dow Jones and CompuServe.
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
    fuzz::MemoryFiles files;
    files.files = fuzz::DemoFiles();
    files.files[fuzz::InRoot("ZEM2W/QUOTES/PCPLUS.LOG")] = std::string(fuzz::AsText(data, size));
    Store st;
    if (!fuzz::OpenDemo(st, files, /*colors=*/false).ok()) return 0;
    for (const auto& [type, source] : kLayouts) {
        UpdateState u;
        UpdateLog log(st, nullptr);
        ChooseUpdate(st, u, type, source);
        RunUpdateJob(st, u, log);
    }
    return 0;
}
