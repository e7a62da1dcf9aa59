#pragma once
// Offset-32 digits, the number form of the program's text files: a value 0..99 is one character
// (value + 32), a value 0..9999 two (value / 100 + 32, value % 100 + 32). Readers take a character
// back as (byte - 32) seen as a signed 8-bit number, so one character returns 0..127 unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace zem {

// The character written for a one-character field: the low byte of value + 32.
inline char Digit32(int value) {
    return static_cast<char>(static_cast<std::uint8_t>((value + 32) & 0xFF));
}

// A one-character field read back: (byte - 32) as a signed 8-bit number.
inline int Value32(char c) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>((static_cast<std::uint8_t>(c) - 32) & 0xFF));
}

// Appends a two-character field (value / 100 + 32, value % 100 + 32).
inline void PutPair32(std::string& out, int value) {
    out.push_back(Digit32(value / 100));
    out.push_back(Digit32(value % 100));
}

// Character i of a line as a one-character field; beyond the line's end a blank (value 0).
inline int Field32(std::string_view line, std::size_t i) {
    return i < line.size() ? Value32(line[i]) : 0;
}

// The two-character field at characters i, i + 1: high * 100 + low.
inline int Pair32(std::string_view line, std::size_t i) {
    return Field32(line, i) * 100 + Field32(line, i + 1);
}

}  // namespace zem
