#pragma once
// The converters' console. Every message starts on a new line: a carriage return and a line feed
// go before its text, nothing after it, as on the DOS console. Messages go to standard error,
// the stream that redirecting the standard output does not capture.

#include <string_view>

namespace zem {

void ShowMessage(std::string_view text);

// A message followed directly by a file name or value: "PROCESSING INPUT FROM FILE : " + name.
void ShowMessage(std::string_view text, std::string_view value);

}  // namespace zem
