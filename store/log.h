#pragma once
// The log file (file slot 3). Every writer opens it, writes and closes it again; a writer that
// cannot open it writes nothing. Writers format their own lines, each usually beginning with a
// line feed ("\n>>> ..."); the text goes to the file as given (LF line ends, as the DOS program
// wrote them through its text-mode stream, become CR LF here).

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kLogLineWidth = 76;

// The host path of the log file, or empty when logging has no file (name empty or blank).
std::string LogPath(const Store& st);

// Starts the log of a run: creates (truncates) the file with "\nStart ZEM/2 V2.2 for Windows"
// and "\nStart List     = %s". When the name begins with a blank or the file cannot be created,
// logEnabled := 0 for the whole run.
void StartLog(Store& st);

// Appends text when logEnabled (always when force: the foreign-data loader logs even then).
// Returns false when nothing was written.
bool AppendLog(Store& st, std::string_view text, bool force = false);

// Truncates the log and writes text (the automated update's later runs start the file anew).
bool RestartLog(Store& st, std::string_view text);

// The text as written to disk: each LF becomes CR LF (a CR LF already present stays as it is).
std::string ToCrLf(std::string_view text);

// A status-log line made exactly 76 characters: cut at the first NUL among the first 76
// (or at 76), padded with blanks.
std::string NormaliseLogLine(std::string_view logLine);

// Whether a normalised status-log line is copied to the log file: lines beginning with ">" or
// "**" always; "NEWS A" lines only when the cache window reaches the last symbol; no line when
// logging is off.
bool LogLineReachesFile(const Store& st, std::string_view line);

}  // namespace zem
