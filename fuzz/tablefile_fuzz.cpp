// The table file, read into table arrays of several sizes, written back, and its first tables
// computed over the demo workspace (column parameters become periods, offsets and kinds).
#include "engine/engine.h"
#include "fuzz/support.h"
#include "store/access.h"
#include "store/tablefile.h"
#include "tables/tablelog.h"

using namespace zem;

namespace {
constexpr int kTablesComputed = 4;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const auto& [tables, columns] : {std::pair{10, 10}, std::pair{100, 28}}) {
        Store st;
        st.maxTables = tables;
        st.maxColumns = columns;
        if (!AllocateTables(st)) return 0;
        for (int t = 0; t < tables; ++t) MakeSpareTable(st, t);
        st.lastTable = -1;
        ApplyTableFile(st, text);
        (void)EncodeTableFile(st);
    }
    fuzz::Workspace w = fuzz::OpenedDemo();
    w.files.files[fuzz::InRoot("ZEM2W/TABLE.ZEM")] = std::string(text);
    Store& st = w.st;
    if (InitTables(st) != 0) return 0;
    (void)WriteTableFile(st);
    Engine eng;
    eng.Allocate(st.maxColumns);
    for (int t = 0; t <= st.lastTable && t < kTablesComputed; ++t) {
        st.currentTable = t;
        st.currentSymbol = 1;
        const TableView view = ComputeTableView(st, eng);
        (void)TableLogText(st, eng, view);
    }
    return 0;
}
