#pragma once
// The line rule shared by every text reader of the store: a line ends at LF, CR, CR LF (one
// end, not two) or NUL; a line longer than the limit is cut into pieces of the limit; text after
// the last line end is ignored unless the reader keeps it (a file cut short mid-line).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

inline constexpr std::size_t kTextLineMax = 400;

class TextLines {
public:
    // bytes must outlive the reader. keepTail: the unterminated text at the end is a last line.
    explicit TextLines(std::string_view bytes, std::size_t maxLength = kTextLineMax,
                       bool keepTail = false);
    // The next line without its end, or false at the end of the text.
    bool Next(std::string_view& line);
    // Where the next line begins; a reader resumed there reads the lines that follow.
    std::size_t position() const { return pos_; }
    void ResumeAt(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t maxLength_;
    bool keepTail_;
};

// All lines at once (same rules).
std::vector<std::string_view> SplitTextLines(std::string_view bytes,
                                             std::size_t maxLength = kTextLineMax,
                                             bool keepTail = false);

// Character i of a line, or a blank beyond its end: fixed-column readers treat a short line as
// padded with blanks (an offset-32 blank is the digit 0).
inline char CharAt(std::string_view line, std::size_t i) { return i < line.size() ? line[i] : ' '; }

// Columns [from, from + count) of a line, blank-padded.
std::string Columns(std::string_view line, std::size_t from, std::size_t count);

}  // namespace zem
