#pragma once
// Starts the workstation on a temporary copy of the demo workspace with scripted message
// boxes and dialogs; sends keys, clicks and commands; reads state; writes screenshots to the
// build tree.

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "workstation/program.h"
#include "platform/ui.h"

namespace zem::test {

class Harness {
  public:
    // Copies the demo workspace into a fresh temporary directory; edit changes it before start.
    explicit Harness(const std::function<void(const std::filesystem::path& zem2w)>& edit = {});
    ~Harness();

    // Opens the program (not yet started) so a test can adjust it.
    Program& Open();
    // Opens (when needed) and starts it; delivers everything that follows.
    Program& Start();
    Program& p() { return *program_; }
    // Ends the program (as if its process ended) and opens a new one on the same workspace.
    Program& Reopen();
    void Pump();

    // Input.
    void Key(int qtKey, const QString& text = {});  // to the widget with the focus
    void Click(int id);                             // a child button
    void Command(int id);                           // WM_COMMAND as a menu would send it
    void ListClick(int id, int row);                // a mouse click on a list row
    int FocusId();

    void Shot(const std::string& name);  // build-tree PNG
    std::filesystem::path zem2w() const { return dir_ / "ZEM2W"; }
    std::string ReadFile(const std::string& name) const;

    ScriptedUi ui;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<Program> program_;
};

}  // namespace zem::test
