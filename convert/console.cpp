/*
 * Writes each message to standard error in one write, line break first, and flushes it at once.
 */
#include "convert/console.h"

#include <cstdio>
#include <string>

namespace zem {

void ShowMessage(std::string_view text) { ShowMessage(text, {}); }

void ShowMessage(std::string_view text, std::string_view value) {
    std::string bytes = "\r\n";
    bytes += text;
    bytes += value;
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

}  // namespace zem
