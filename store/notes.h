#pragma once
// A symbol's notes file: the notes directory (file slot 15), the symbol up to its first blank,
// ".NOT". Plain text; the graph screen shows up to 80 characters of each line.

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kNoteLineMax = 80;

struct Notes {
    bool found = false;
    std::string name;                // the DOS name, as "FILE NOT FOUND : %s    " shows it
    std::vector<std::string> lines;  // each at most 80 characters
};

// The DOS name of a symbol's notes file; empty when the symbol is unfit for a path.
std::string NotesName(const Store& st, std::string_view symbol);

// Reads the notes of a symbol. found is false when the file is missing or the symbol unfit.
Notes ReadNotes(Store& st, std::string_view symbol);

}  // namespace zem
