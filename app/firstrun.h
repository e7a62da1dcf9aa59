#pragma once
// Where the workstation starts when no start list is named on the command line, as when it is
// started from the desktop menu: START.ZEM in the current directory, else the workspace opened
// last, else a first-run choice between a copy of the demo workspace in the user's home and a
// start list picked in a file dialog.

#include <string>
#include <vector>

namespace zem {

// The demo workspace as installed (share/zem2/demo beside bin/) or in the source tree; the
// first of dirs that holds ZEM2W/START.ZEM, or empty.
std::string FindDemoWorkspace(const std::vector<std::string>& dirs);

// Copies the demo (a folder holding ZEM2W/) to dest unless dest already holds its start list,
// so a second run keeps the user's changes. Gives the copy's start list, or empty on failure
// (with the reason in *error).
std::string CopyDemoWorkspace(const std::string& demo, const std::string& dest, std::string* error);

// The start list to open, asking the user when there is nothing to go on; empty to quit.
// demoDirs: where the demo may be found (see FindDemoWorkspace).
std::string ChooseStartList(const std::vector<std::string>& demoDirs);

}  // namespace zem
