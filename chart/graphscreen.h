#pragma once
// Screen 3: the current table drawn as graphs for the current symbol, with the menu
// "MenuGrph". Steps through symbols (also on the slide-show timer), tables and marked tables,
// zooms one style to the full window, changes the range, and leaves for the table view or the
// analysis screen. Around the drawing: the symbol's notes page by page, the colours of the
// screen elements and of the 16 graph colours, the line width, and printing the graph.

#include <string>

#include "app/screen.h"
#include "chart/graphpaint.h"
#include "chart/graphstate.h"

namespace zem {

struct App;

class GraphScreen : public Screen {
public:
    explicit GraphScreen(Context& ctx) : ctx_(ctx) {}
    int Handle(Message& m) override;

    // Command ids of MenuGrph.
    static constexpr int kNextTable = 11;
    static constexpr int kPreviousTable = 12;
    static constexpr int kSelectTable = 13;
    static constexpr int kDisplayTable = 14;
    static constexpr int kMarkTable = 15;
    static constexpr int kUnMarkTable = 16;
    static constexpr int kNextMarked = 17;
    static constexpr int kPreviousMarked = 18;
    static constexpr int kPrintGraph = 19;
    static constexpr int kLineWidth = 20;
    static constexpr int kFirstElementColor = 21;
    static constexpr int kPalette = 29;
    static constexpr int kStartShow = 31;
    static constexpr int kStopShow = 32;
    static constexpr int kSetTimer = 33;
    static constexpr int kFirstRange = 41;
    static constexpr int kUnZoom = 60;
    static constexpr int kFirstZoom = 61;
    static constexpr int kLastZoom = 74;
    static constexpr int kNotes = 81;
    static constexpr int kNext = 131;
    static constexpr int kPrev = 132;
    static constexpr int kSymbol = 133;
    static constexpr int kExit = 134;

    GraphState& state() { return gs_; }
    const GraphPaintResult& lastPaint() const { return lastPaint_; }
    // Prints through a PDF printer into this file instead of the default printer (machines
    // without a printer, tests); empty: the default printer.
    void SetPrintFile(std::string pdfPath) { printFile_ = std::move(pdfPath); }

  private:
    int Paint();
    int Command(int id);
    int Key(int vk);
    int Char(int ch);
    int Leave(int screen);
    void StepTable(int delta);
    void StepMarked(int direction);
    void SetTimerValue();
    void Redraw(int reason);
    bool ShowNotesPage();
    void ChooseElementColor(int slot);
    void DefinePalette();
    void NextLineWidth();
    void PrintGraph();

    Context& ctx_;
    GraphState gs_;
    GraphPaintResult lastPaint_;
    std::string printFile_;
};

// The colours of the graph from the App's slot colours and the Store's colour numbers.
GraphColors GraphColorsOf(const App& app, const Store& st);

}  // namespace zem
