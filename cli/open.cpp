#include <ostream>

#include "cli/commands.h"

namespace zem::cli {

bool OpenForCommand(Store& st, const Args& args, bool colors, std::ostream& err) {
    WorkspaceOptions options;
    const auto start = args.Get("start");
    if (!start || start->empty()) {
        err << "zem: --start FILE is required\n";
        return false;
    }
    options.startList = *start;
    options.root = args.Get("root").value_or("");
    options.colors = colors;
    const StartStatus status = OpenWorkspace(st, options);
    if (!status.ok()) {
        err << "zem: " << status.message << '\n';
        return false;
    }
    return true;
}

}  // namespace zem::cli
