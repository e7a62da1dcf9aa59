// A script template of the demo workspace, filled in by a script generation.
#include "fuzz/support.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Workspace w = fuzz::OpenedDemo();
    w.files.files[fuzz::InRoot("ZEM2W/ASP/DJNR1.ASP")] = std::string(fuzz::AsText(data, size));
    Store& st = w.st;
    UpdateState u;
    UpdateLog log(st, nullptr);
    ChooseUpdate(st, u, kGenerateScript, 0);
    RunUpdateJob(st, u, log);
    return 0;
}
