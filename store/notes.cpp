#include "store/notes.h"

#include "store/filesystem.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

std::string NotesName(const Store& st, std::string_view symbol) {
    const std::string stem = SymbolStem(symbol);
    if (!SymbolSafeForPath(stem)) return {};
    return DirectorySlotName(st, kNotesDir) + stem + ".NOT";
}

Notes ReadNotes(Store& st, std::string_view symbol) {
    Notes notes;
    notes.name = NotesName(st, symbol);
    if (notes.name.empty()) return notes;
    FileSystem& fs = st.fs != nullptr ? *st.fs : DefaultFileSystem();
    const auto text = fs.ReadFile(HostPath(st, notes.name), file_limit::kNotes);
    if (!text) return notes;
    notes.found = true;
    // Notes are typed by hand: a last line without its line end is still shown. A line longer
    // than a screen line shows its first 80 characters only.
    TextLines lines(*text, text->size() + 1, /*keepTail=*/true);
    std::string_view line;
    while (lines.Next(line)) notes.lines.emplace_back(line.substr(0, kNoteLineMax));
    return notes;
}

}  // namespace zem
