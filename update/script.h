#pragma once
// Script generation: the communications program's script that fetches the day's quotes is
// assembled from three templates: the first copied once, the second once per group of symbols
// with its markers replaced, the third once at the end. Marker grammar in
// docs/formats/script-templates.md.

#include "store/store.h"
#include "update/updatelog.h"

namespace zem {

// Writes the output script (file-name slot 8) from the templates (slots 5, 6, 7), reporting in
// status lines. Returns true when the whole script was written.
bool GenerateScript(Store& st, UpdateLog& log);

}  // namespace zem
