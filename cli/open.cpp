/*
 * Opens the workspace named by --start (and --root) for a command. With a WorkspaceLock, the
 * workspace directories are set first, the writer's lock is taken (waiting up to LockWaitSeconds),
 * and only then is the workspace opened for writing. Without a lock it is opened read-only and no
 * lock is taken. Each failure is reported as one line on err and a false result.
 */
#include <ostream>

#include "cli/commands.h"
#include "store/filesystem.h"
#include "store/paths.h"

namespace zem::cli {

namespace {

// The writer's lock, taken before anything of the workspace is read: it may wait a while for
// another writer, and what it reads afterwards must be that writer's result.
bool LockWorkspace(const Store& st, std::string_view program, WorkspaceLock& lock,
                   std::ostream& err) {
    const int wait = LockWaitSeconds();
    const WorkspaceLock::Result result =
        lock.Lock(st.startDir, program, wait, [&](const std::string& holder) {
            err << "zem: the workspace is in use by " << holder << "; waiting up to " << wait
                << " seconds\n";
            err.flush();
        });
    if (result == WorkspaceLock::Result::kHeld) {
        err << "zem: the workspace is in use by " << lock.Holder() << "; nothing done\n";
        return false;
    }
    if (result == WorkspaceLock::Result::kFailed) {
        err << "zem: the workspace cannot be locked: " << lock.Problem() << '\n';
        return false;
    }
    return true;
}

}  // namespace

bool OpenForCommand(Store& st, const Args& args, bool colors, std::ostream& err,
                    WorkspaceLock* lock, std::string_view program) {
    WorkspaceOptions options;
    const auto start = args.Get("start");
    if (!start || start->empty()) {
        err << "zem: --start FILE is required\n";
        return false;
    }
    options.startList = *start;
    options.root = args.Get("root").value_or("");
    options.colors = colors;
    options.readOnly = lock == nullptr;
    if (lock != nullptr) {
        // The lock is taken in st.startDir, so the directories must be set before LockWorkspace
        // runs.
        SetWorkspaceDirs(st, options.startList, options.root);
        if (!LockWorkspace(st, program, *lock, err)) return false;
    }
    const StartStatus status = OpenWorkspace(st, options);
    if (!status.ok()) {
        err << "zem: " << status.message << '\n';
        return false;
    }
    return true;
}

}  // namespace zem::cli
