// The services around the graph in the running workstation on a copy of the demo workspace:
// notes page by page, the element colours and the palette (kept over a restart), the line
// width, printing; and the printed page written as a PDF file for every demo table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPrinterInfo>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dialogs.h"
#include "workstation/program.h"
#include "chart/graphlayout.h"
#include "chart/graphpaint.h"
#include "chart/graphrender.h"
#include "chart/graphscreen.h"
#include "engine/engine.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/analysisscreen.h"
#include "store/notes.h"
#include "store/store.h"
#include "support/demoworkspace.h"

namespace fs = std::filesystem;

namespace zem {
namespace {

// Returns the screenshots folder in the build tree, creating it on first use.
fs::path ScreenshotDir() {
    const fs::path d = fs::path(ZEM_BINARY_DIR) / "screenshots";
    fs::create_directories(d);
    return d;
}

// Runs pdftotext through the shell. The tests that read PDF text skip when it does not run.
bool HavePdfTools() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// The output of a command (pdftotext, pdfinfo) on a PDF file.
std::string Run(const std::string& command) {
    // Reads the whole output in 4 KB chunks until fread returns 0. If popen fails the result is
    // empty.
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}
std::string PdfText(const fs::path& pdf) {
    // The path is single-quoted so that spaces survive the shell. The '-' argument sends the
    // layout text to standard output.
    return Run("pdftotext -layout '" + pdf.string() + "' -");
}
std::string PdfPages(const fs::path& pdf) {
    const std::string info = Run("pdfinfo '" + pdf.string() + "'");
    // Skips the spaces after the six-character "Pages:" label and takes the rest of the line. For
    // "Pages:   1\n" the result is "1". Output without the label gives an empty string.
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return {};
    const auto first = info.find_first_not_of(' ', at + 6);
    return info.substr(first, info.find('\n', first) - first);
}

std::string Trimmed(const char* text, std::size_t n) {
    // The record fields are fixed-width and need not end in NUL, so strnlen caps the read at n.
    // Trailing spaces are then cut, so "DEMO   " becomes "DEMO".
    std::string s(text, strnlen(text, n));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Same set-up as the graph screen tests, except that ScriptedUi is recreated on each Open. Close
// followed by Open then acts as a restart on the same workspace files.
class GraphServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("zem-graphsv-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        zem::test::CopyDemoWorkspace(dir);
        Open();
    }
    void TearDown() override {
        Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Open() {
        ui = std::make_unique<ScriptedUi>();
        p = std::make_unique<Program>(*ui, (dir / "ZEM2W" / "START.ZEM").string(), dir.string());
        if (!p->screens.Has(ScreenGraph))
            p->screens.Add(ScreenGraph, std::make_unique<GraphScreen>(p->ctx));
        graph = static_cast<GraphScreen*>(p->screens.Find(ScreenGraph));
        p->Start();
        Pump();
        ASSERT_EQ(p->app.screenId, ScreenAnalysis);
    }
    void Close() {
        p.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Pump() { p->window.Pump(); }
    // The symbol is chosen before the hub's show-table command, so the first paint already uses
    // it.
    void EnterGraph(int symbol = 1) {
        st().currentSymbol = symbol;
        p->window.Send(WM_COMMAND, AnalysisScreen::kShowTable);
        Pump();
        ASSERT_EQ(p->app.screenId, ScreenGraph);
    }
    void Command(int id) {
        p->window.Send(WM_COMMAND, static_cast<std::uint32_t>(id));
        Pump();
    }
    Store& st() { return p->store; }
    QImage Client() { return p->window.client().Image(); }
    QColor Background() { return p->app.slotColor[0]; }
    // The height of one notes line: the system font's line and one unit.
    int NotesStep() {
        QImage probe(8, 8, QImage::Format_RGB32);
        Dc dc(&probe);
        dc.SelectFont(Font::SystemFixed());
        const TextMetrics tm = dc.GetTextMetrics();
        return tm.height + tm.externalLeading + 1;
    }
    // Whether notes line `row` (0 = the first of the page) has any drawn pixel.
    bool NotesRowDrawn(int row) {
        const QImage img = Client();
        // Row r starts at y = 22 + r × step. Only its first step − 1 rows are scanned, and any
        // pixel that is not background counts as drawn.
        const int step = NotesStep(), top = 22 + row * step;
        for (int y = top; y < top + step - 1 && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) != Background()) return true;
        return false;
    }
    // Pixels of the colour along the vertical hash line k over the graph's height.
    int PixelsOnHashLine(int k, QColor color) {
        const QImage img = Client();
        const int w = p->window.ClientWidth(), h = p->window.ClientHeight();
        // The hash line's logical x, kGraphLeft + k × kHashStep, is scaled by w/640. It is scanned
        // down from logical y 10 to 410.
        const int x = (kGraphLeft + kHashStep * k) * w / 640;
        int n = 0;
        for (int y = 10 * h / 480; y < 410 * h / 480; ++y) n += img.pixelColor(x, y) == color;
        return n;
    }

    fs::path dir;
    std::unique_ptr<ScriptedUi> ui;
    std::unique_ptr<Program> p;
    GraphScreen* graph = nullptr;
};

TEST_F(GraphServicesTest, NotesPageThroughTwentyLinesAtATimeAndBackToTheGraph) {
    EnterGraph();
    // ALVT has 45 notes lines, so pages of 20 give 20, 20 and 5 lines.
    ASSERT_EQ(Trimmed(st().curRecord->symbol, kSymbolLength), "ALVT");  // 45 lines of notes
    const QImage graphPicture = Client();
    p->app.textRows = 20;
    const int w = p->window.ClientWidth(), h = p->window.ClientHeight();
    // The point one notes line below a full page lies inside the graph frame (above logical y 410)
    // and is border-coloured before the notes are shown. So seeing background there proves the
    // graph was cleared.
    const QPoint frame(kGraphRight * w / 640, 22 + 21 * NotesStep());  // below the notes text
    ASSERT_LT(frame.y(), 410 * h / 480);
    ASSERT_EQ(graphPicture.pixelColor(frame), p->app.slotColor[1]);

    struct Page {
        int lines, notesLineAfter;
    };
    // notesLine is where the next page starts: 20, then 40, then 0 once the last 5 lines have been
    // shown.
    for (const Page page : {Page{20, 20}, Page{20, 40}, Page{5, 0}}) {
        Command(GraphScreen::kNotes);
        EXPECT_EQ(graph->state().notesShown, 1);
        EXPECT_EQ(graph->state().notesLine, page.notesLineAfter);
        EXPECT_TRUE(NotesRowDrawn(page.lines - 1)) << page.notesLineAfter;
        EXPECT_FALSE(NotesRowDrawn(page.lines)) << page.notesLineAfter;
        EXPECT_EQ(Client().pixelColor(frame), Background());  // the graph is gone
    }
    Client().save(QString::fromStdString((ScreenshotDir() / "graph_notes_page3.png").string()));
    // The fourth command shows the graph again, identical pixel for pixel to the picture taken
    // before the notes.
    Command(GraphScreen::kNotes);  // the fourth: the graph again, as it was computed
    EXPECT_EQ(graph->state().notesShown, 0);
    EXPECT_EQ(Client(), graphPicture);

    // The sequence starts again at the top; any other repaint ends it.
    Command(GraphScreen::kNotes);
    EXPECT_EQ(graph->state().notesLine, 20);
    Command(GraphScreen::kFirstRange);
    EXPECT_EQ(graph->state().notesShown, 0);
    Command(GraphScreen::kNotes);
    EXPECT_EQ(graph->state().notesLine, 20);  // from the top again
}

TEST_F(GraphServicesTest, NotesPageLengthFollowsTheWindowHeight) {
    EnterGraph();
    const int small = p->app.textRows;
    ASSERT_GE(small, 1);
    // Growing the window by exactly 20 notes lines must add 20 text rows.
    p->window.resize(p->window.width(), p->window.height() + 20 * NotesStep());
    QApplication::processEvents();
    Pump();
    EXPECT_EQ(p->app.textRows, small + 20);
}

TEST_F(GraphServicesTest, MissingNotesFileSaysSoAndTheNextCommandShowsTheGraph) {
    // With ALVT's notes file removed, the notes command shows one error line and sets notesLine to
    // 0.
    fs::remove(dir / "ZEM2W" / "NOTES" / "ALVT.NOT");
    EnterGraph();
    const QImage graphPicture = Client();
    Command(GraphScreen::kNotes);
    EXPECT_EQ(graph->state().notesShown, 1);
    EXPECT_EQ(graph->state().notesLine, 0);
    // The line as the window's own text output writes it, in the Notes colour.
    QImage expected(Client().size(), Client().format());
    expected.fill(Background());
    {
        Dc dc(&expected);
        dc.SelectFont(Font::SystemFixed());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(p->app.slotColor[7]);
        const std::string name = NotesName(st(), "ALVT");
        ASSERT_NE(name.find("ALVT.NOT"), std::string::npos);
        dc.TextOut(8, 22, "FILE NOT FOUND : " + name + "    ");
        dc.Release();
    }
    EXPECT_EQ(Client(), expected);
    Command(GraphScreen::kNotes);
    EXPECT_EQ(graph->state().notesShown, 0);
    EXPECT_EQ(Client(), graphPicture);
}

TEST_F(GraphServicesTest, HashAsBackgroundRemovesTheHashLinesAndColoursSurviveARestart) {
    EnterGraph();
    const QColor hash = p->app.slotColor[2];
    const int hashNumber = st().colorSlots[2];
    ASSERT_NE(hashNumber, st().colorSlots[0]);
    EXPECT_GT(PixelsOnHashLine(3, hash), 20);

    // The Hash element (id 23) set to the Background's colour number.
    const int background = st().colorSlots[0];
    // The thumb-position step moves the Hash element to the background's colour number.
    // kFirstElementColor + 2 is the command for slot 2.
    ui->Expect("GraphClr", {DialogStep::Scroll(SB_THUMBPOSITION, 1, background), DialogStep::Ok()});
    Command(GraphScreen::kFirstElementColor + 2);
    ASSERT_EQ(ui->dialogs.size(), 1u);
    EXPECT_TRUE(ui->mismatches.empty());
    char init[64];
    // The dialog's text 13 shows the colour number the dialog opened with, as three digits, so 7
    // would read "Color 007".
    std::snprintf(init, sizeof init, "======>  Color %3.3d  <======", hashNumber);
    EXPECT_EQ(ui->dialogs[0].textsAtInit[13], init);
    EXPECT_EQ(st().colorSlots[2], background);
    EXPECT_EQ(st().colorsChanged, 1);
    EXPECT_EQ(PixelsOnHashLine(3, hash), 0);
    // Slot 2 now resolves to the background colour, so the hash line has no old-colour pixels left
    // and is as many pixels in its colour as in the background.
    EXPECT_EQ(PixelsOnHashLine(3, p->app.slotColor[2]), PixelsOnHashLine(3, Background()));

    // A dialog closed without a change keeps the colour and still marks the colours changed.
    st().colorsChanged = 0;
    const int symbolColor = st().colorSlots[6];
    Command(GraphScreen::kFirstElementColor + 6);
    ASSERT_EQ(ui->dialogs.size(), 2u);
    std::snprintf(init, sizeof init, "======>  Color %3.3d  <======", symbolColor);
    EXPECT_EQ(ui->dialogs[1].textsAtInit[13], init);
    EXPECT_EQ(st().colorSlots[6], symbolColor);
    EXPECT_EQ(st().colorsChanged, 1);

    // Written at shutdown, read at the next start.
    p->window.close();
    Pump();
    Close();
    Open();
    EXPECT_EQ(st().colorSlots[2], background);
    EnterGraph();
    EXPECT_EQ(PixelsOnHashLine(3, hash), 0);
}

TEST_F(GraphServicesTest, PaletteRunsThroughTheGraphColoursWithNextAndWrapsAfterFifteen) {
    EnterGraph();
    const std::int16_t first = st().colorSlots[16], second = st().colorSlots[17];
    // Seventeen dialogs in turn. The first raises colour 0's number by one, the second lowers
    // colour 1's by one, and the next fourteen only press Next. After colour 15 the dialog wraps
    // to colour 0, where OK ends the run.
    ui->Expect("GraphCol", {DialogStep::Scroll(SB_LINERIGHT), DialogStep::Click(kIdNext)});
    ui->Expect("GraphCol", {DialogStep::Scroll(SB_LINELEFT), DialogStep::Click(kIdNext)});
    for (int n = 2; n < 16; ++n) ui->Expect("GraphCol", {DialogStep::Click(kIdNext)});
    ui->Expect("GraphCol", {DialogStep::Ok()});  // colour 0 again
    Command(GraphScreen::kPalette);
    EXPECT_TRUE(ui->mismatches.empty());
    ASSERT_EQ(ui->dialogs.size(), 17u);
    char init[64];
    // The seventeenth dialog opens on colour 0 already showing the raised number, first + 1.
    std::snprintf(init, sizeof init, "=====> Color %2.2d = %3.3d <=====", 0, first + 1);
    EXPECT_EQ(ui->dialogs[16].textsAtInit[13], init);  // the first colour, as changed
    std::snprintf(init, sizeof init, "=====> Color %2.2d = %3.3d <=====", 15,
                  static_cast<int>(st().colorSlots[31]));
    EXPECT_EQ(ui->dialogs[15].textsAtInit[13], init);
    EXPECT_EQ(st().colorSlots[16], first + 1);
    EXPECT_EQ(st().colorSlots[17], second - 1);
    // The screen colour in slot 16 is recomputed from the new number, and the dialog mode is
    // cleared on return to the graph.
    EXPECT_EQ(p->app.slotColor[16], ColorOfNumber(p->app, st().maxColors, first + 1));
    EXPECT_EQ(st().colorsChanged, 1);
    EXPECT_EQ(p->app.dlg.mode, 0);
    EXPECT_EQ(p->app.screenId, ScreenGraph);
}

TEST_F(GraphServicesTest, LineWidthCyclesOneToFourAndWidensThePensAtFour) {
    EnterGraph();
    st().penWidth = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Lower and upper case 'w' both advance the width: 1, 2, 3, 4, then back to 1. The pen for
        // slot 21 follows its slot colour and is 2 wide only when the width is 4.
        p->window.Send(WM_CHAR, i % 2 == 0 ? 'w' : 'W');
        Pump();
        seen.push_back(st().penWidth);
        EXPECT_EQ(p->app.pens[16 + 5].width, st().penWidth == 4 ? 2 : 1);
        EXPECT_EQ(p->app.pens[16 + 5].color, p->app.slotColor[16 + 5]);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1}));
    // The menu command steps the width the same way, from 1 to 2.
    Command(GraphScreen::kLineWidth);
    EXPECT_EQ(st().penWidth, 2);
}

TEST_F(GraphServicesTest, PrintingWithoutAPrinterSaysSo) {
    // Only meaningful on a machine without a default printer. There a message box is shown and the
    // screen is left as it was.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    EnterGraph();
    const QImage before = Client();
    Command(GraphScreen::kPrintGraph);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "No Printer Available");
    EXPECT_EQ(ui->boxes[0].caption, "ZemWin");
    EXPECT_EQ(Client(), before);
}

TEST_F(GraphServicesTest, PrintedPageIsThePdfFilesPageAndARefusedJobIsReported) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup) is missing";
    EnterGraph();
    st().penWidth = 3;
    const QImage before = Client();
    const fs::path printed = dir / "printed.pdf", written = dir / "written.pdf";
    // SetPrintFile sends the printed page to a PDF file. Its text must equal the text of
    // RenderGraph's PDF at the same client size and contain the stock header and the first
    // column's name, but no notes.
    graph->SetPrintFile(printed.string());
    Command(GraphScreen::kPrintGraph);
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(Client(), before);  // the screen is not drawn again
    ASSERT_TRUE(fs::exists(printed));
    EXPECT_EQ(PdfPages(printed), "1");

    // The same table and symbol written by the PDF writer over the same client extent.
    GraphRenderRequest request{written.string(), p->window.ClientWidth(), p->window.ClientHeight(),
                               GraphFileType::kPdf};
    std::string error;
    ASSERT_EQ(RenderGraph(st(), p->engine, request, &error), kRenderOk) << error;
    const std::string text = PdfText(printed);
    EXPECT_EQ(text, PdfText(written));
    EXPECT_NE(text.find("STOCK = ALVT"), std::string::npos) << text;
    EXPECT_NE(text.find("[1] CLOSING PRICE"), std::string::npos) << text;
    EXPECT_EQ(text.find("ALVETRA SYSTEMS - industrial"), std::string::npos);  // no notes

    // A job the device refuses (its file cannot be made) is reported.
    graph->SetPrintFile((dir / "no such folder" / "page.pdf").string());
    Command(GraphScreen::kPrintGraph);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Graph Not Printed : The Printer Refused The Job");
    EXPECT_EQ(ui->boxes[0].caption, "ZemWin");
}

TEST_F(GraphServicesTest, NotesColumnShowsItsPageOnTheScreenButNeverOnPaper) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup) is missing";
    // On screen the notes column shows a page of notes and moves notesLine past it. The printed
    // page still has the graph's column name and none of the notes text.
    st().columns[1].params[0] = 31;  // the demo table's second column becomes a notes column
    EnterGraph();
    EXPECT_TRUE(graph->lastPaint().notes);
    EXPECT_GT(graph->state().notesLine, 0);  // the first page was shown; the next starts there
    const fs::path printed = dir / "notes.pdf";
    graph->SetPrintFile(printed.string());
    Command(GraphScreen::kPrintGraph);
    ASSERT_TRUE(fs::exists(printed));
    const std::string text = PdfText(printed);
    EXPECT_NE(text.find("[1] CLOSING PRICE"), std::string::npos) << text;
    EXPECT_EQ(text.find("ALVETRA"), std::string::npos) << text;
}

TEST_F(GraphServicesTest, PdfOfEveryDemoTableIsOnePageWithTheSymbolAndTheNamesDrawn) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup) is missing";
    int pages = 0;
    // Writes one 1000×740 PDF per demo table on symbol 2. Tables with a comparison column must
    // fail and leave no file. The others must have one page that names the symbol or the company,
    // chosen by the engine's stockHeader.
    for (int t = 0; t <= st().lastTable; ++t) {
        st().currentTable = t;
        st().currentSymbol = 2;
        const fs::path pdf = ScreenshotDir() / ("graph_table_" + std::to_string(t + 1) + ".pdf");
        fs::remove(pdf);
        std::string error;
        const int status =
            RenderGraph(st(), p->engine, {pdf.string(), 1000, 740, GraphFileType::kPdf}, &error);
        bool comparison = false;
        for (int c = 0; c < st().maxColumns; ++c)
            comparison |=
                st().columns[static_cast<std::size_t>(t * st().maxColumns + c)].params[0] >= 180;
        if (comparison) {
            EXPECT_EQ(status, kRenderFailed) << "table " << t + 1;
            EXPECT_FALSE(fs::exists(pdf)) << "table " << t + 1;  // nothing half written
            continue;
        }
        ASSERT_EQ(status, kRenderOk) << "table " << t + 1 << ": " << error;
        ++pages;
        EXPECT_EQ(PdfPages(pdf), "1") << "table " << t + 1;
        const std::string text = PdfText(pdf);
        const std::string symbol = Trimmed(st().curRecord->symbol, kSymbolLength);
        const std::string company = Trimmed(st().curRecord->name, kNameLength);
        EXPECT_NE(text.find(p->engine.stockHeader == 1 ? symbol : company), std::string::npos)
            << "table " << t + 1 << "\n"
            << text;
        // Every graph in a colour of its own with its scale labels is named.
        GraphState gs;
        AssignGraphLabels(st(), gs);
        const auto columns = TableColumns(st(), t);
        int named = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const GraphStyle s = DecodeGraphStyle(columns[c].params[2]);
            // Columns of kind 0, or with style region 0 or style colour 0, or whose scale label is
            // not 1 are skipped. Each remaining column must appear as "[n] " followed by its
            // trimmed name.
            if (columns[c].params[0] == 0 || s.region == 0 || s.color == 0 ||
                gs.labels.scaleLabels[c] != 1)
                continue;
            const std::string name =
                "[" + std::to_string(c + 1) + "] " + Trimmed(columns[c].colName, kTableNameLength);
            EXPECT_NE(text.find(name), std::string::npos) << "table " << t + 1 << ": " << name;
            ++named;
        }
        EXPECT_GT(named, 0) << "table " << t + 1;
    }
    EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace zem
