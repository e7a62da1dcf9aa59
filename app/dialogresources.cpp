// The dialog resources as the resource script held them: captions, headings, radio labels
// (blank padding included), control ids, scroll bars and edits with their capacities.

#include <algorithm>
#include <cctype>

#include "app/dialogs.h"

namespace zem {

namespace {

// Headings and groups get id -1, so no code addresses them. Labels carry an id so a dialog can
// rewrite their text, as the pickers do with label 13.
DialogControl Heading(std::string text) { return {CtlKind::kStatic, -1, std::move(text)}; }
DialogControl Label(int id, std::string text) { return {CtlKind::kStatic, id, std::move(text)}; }
DialogControl Group(std::string text) { return {CtlKind::kGroup, -1, std::move(text)}; }
// The column places the radio in a column of the dialog: ColType uses 0 to 2 and GrType 0 or 1.
// Every other radio takes the default 0.
DialogControl Radio(int id, std::string text, int column = 0) {
    return {CtlKind::kRadio, id, std::move(text), 0, column};
}
DialogControl Button(int id, std::string text) { return {CtlKind::kButton, id, std::move(text)}; }
DialogControl Ok() { return Button(1, "OK"); }
// Every scroll bar is id 10 and every swatch id 15, so a dialog holds at most one of each.
DialogControl ScrollBar() { return {CtlKind::kScrollBar, 10, ""}; }
// The capacity is the edit's size in characters, for example 10 for prices and volumes and 3 for
// split shares.
DialogControl Edit(int id, int capacity) { return {CtlKind::kEdit, id, "", capacity}; }
DialogControl ReadOnly(int id) { return {CtlKind::kReadOnly, id, ""}; }
DialogControl Swatch() { return {CtlKind::kSwatch, 15, ""}; }

// The split and the distribution name the days they change in label 13.
constexpr const char* kChangedDays = "From 00/00/00 To 00/00/00";

// A scroll picker: its caption, the label before the bar, the value text 13 and OK.
DialogResource Picker(std::string name, std::string caption, std::string label) {
    // Controls come in a fixed order: the heading, bar 10, label 13 showing "0" until the dialog
    // sets it, then OK. The caption is the second argument.
    return {std::move(name),
            std::move(caption),
            {Heading(std::move(label)), ScrollBar(), Label(13, "0"), Ok()}};
}

// A chooser with one group of radios numbered from 10.
DialogResource Chooser(std::string name, std::vector<std::string> headings, std::string group,
                       const std::vector<std::string>& labels) {
    // The caption stays empty. Headings go first in the order given, and a group box appears only
    // when its text is not empty. Radios are numbered from 10 up, so UPTYPE's five labels get ids
    // 10 to 14, and COLMATH, with no group, has radios 10 to 17. OK always comes last.
    DialogResource r{std::move(name), "", {}};
    for (auto& h : headings) r.controls.push_back(Heading(std::move(h)));
    if (!group.empty()) r.controls.push_back(Group(std::move(group)));
    int id = 10;
    for (const auto& l : labels) r.controls.push_back(Radio(id++, l));
    r.controls.push_back(Ok());
    return r;
}

// Labels of the function-kind radios 10-51, in radio order.
const char* const kColTypeLabels[42] = {"Null",
                                        "Price",
                                        "Volume",
                                        "Target 1",
                                        "Target 2",
                                        "Column Math",
                                        "Truncated Stock Volume",
                                        "On Balance Volume",
                                        "Price Volume Trend",
                                        "Negative Volume Indic.",
                                        "Positive Volume Indic.",
                                        "Wilder RSI",
                                        "Price Comparison",
                                        "Volume Comparison",
                                        "Oscillator",
                                        "Advancing Volume",
                                        "Declining Volume",
                                        "ARMS Index",
                                        "Advances",
                                        "Declines",
                                        "Column Change",
                                        "Colume Change (Percent)",
                                        "Colume Change (vs Avg)",
                                        "Column Summation",
                                        "Colume Change (Logic)",
                                        "Momentum",
                                        "Relative Strength",
                                        "Standard Deviation",
                                        "WVAD",
                                        "ARMS Ease of Movement",
                                        "Commodity Channel Index",
                                        "Directional Movement",
                                        "Lane Stochastic",
                                        "Volume Accumulator Osc",
                                        "Positive Directional",
                                        "Negative Directional",
                                        "Rate of Change",
                                        "EPS Comparison",
                                        "PE Comparison",
                                        "Stock EPS",
                                        "Stock PE",
                                        "Notes"};

// Vertical placement radios 10-25, by region value.
const char* const kRegionLabels[16] = {
    "None                ", "Full Screen         ", "Top 1/3 Of Screen   ", "Middle 1/3 Of Screen",
    "Bottom 1/3 Of Screen", "Top 2/3 Of Screen   ", "Bottom 2/3 Of Screen", "Top 1/2 Of Screen   ",
    "Bottom 1/2 Of Screen", "Middle 1/2 Of Screen", "Top 1/4 Of Screen   ", "2nd 1/4 Of Screen   ",
    "3rd 1/4 Of Screen   ", "Bottom 1/4 Of Screen", "Top 3/4 Of Screen   ", "Bottom 3/4 Of Screen"};

DialogResource ColType() {
    DialogResource r{"COLTYPE", "", {Heading("Select Function Type"), Group("Functions")}};
    // i / 14 splits the 42 radios into three columns: ids 10-23 in column 0, 24-37 in column 1 and
    // 38-51 in column 2. Label i belongs to id 10 + i.
    for (int i = 0; i < 42; ++i) r.controls.push_back(Radio(10 + i, kColTypeLabels[i], i / 14));
    r.controls.push_back(Ok());
    return r;
}

DialogResource GrType() {
    DialogResource r{"GRTYPE", "", {Heading("Select Graph Type"), Group("Vertical")}};
    // Ids 10-14 and 17-19 stand on the left, 20-25 and then 15, 16 on the right.
    for (int id : {10, 11, 12, 13, 14, 17, 18, 19})
        r.controls.push_back(Radio(id, kRegionLabels[id - 10], 0));
    // Labels are still indexed by id - 10, so radio id 15 gets region 5, "Top 2/3 Of Screen", and
    // 16 gets "Bottom 2/3 Of Screen". This holds even though both stand at the end of the right
    // column.
    for (int id : {20, 21, 22, 23, 24, 25, 15, 16})
        r.controls.push_back(Radio(id, kRegionLabels[id - 10], 1));
    // The horizontal radios 26-28 take column 0 and are padded to the same width as the vertical
    // ones.
    r.controls.push_back(Group("Horizontal"));
    r.controls.push_back(Radio(26, "Full Screen         "));
    r.controls.push_back(Radio(27, "Left Half Of Screen "));
    r.controls.push_back(Radio(28, "Right Half Of Screen"));
    r.controls.push_back(Ok());
    return r;
}

// With a date, a heading precedes label 13, which holds the date and day text (STKVALUE). Without
// one, label 13 names the symbol (STDVALUE). Both then take price in edit 15 and volume in edit
// 16, each 10 characters. OK sits between the step buttons 111 ("<") and 333 (">").
DialogResource ValueEntry(std::string name, bool withDate) {
    DialogResource r{std::move(name), "Enter Stock Values", {}};
    if (withDate) {
        r.controls.push_back(Heading("Date :"));
        r.controls.push_back(Label(13, "00/00/00  (Day 000)"));
    } else {
        r.controls.push_back(Label(13, "Symbol 0000 :"));
    }
    r.controls.push_back(Heading("Enter Price :"));
    r.controls.push_back(Edit(15, 10));
    r.controls.push_back(Heading("Enter Volume :"));
    r.controls.push_back(Edit(16, 10));
    r.controls.push_back(Button(kIdStepBack, "<"));
    r.controls.push_back(Ok());
    r.controls.push_back(Button(kIdStepForward, ">"));
    return r;
}

// Builds the 38 resources, each with a distinct name, in alphabetical order. FindDialog returns
// the first match, so a duplicate name added later would hide the later entry.
std::vector<DialogResource> MakeResources() {
    const std::vector<std::string> valueTypes{"Minimum Value", "Maximum Value", "Average Value"};
    std::vector<DialogResource> r;
    r.push_back(Chooser("ABSCHNG", {"Absolute Value ?"}, "Value",
                        {"Use Value         ", "Use Absolute Value"}));
    r.push_back(Picker("COLCHNG", "Select Column #", "Column"));
    r.push_back(Chooser("COLMATH", {"Select", "Column Math", "Type"}, "",
                        {"Column A + Column B", "Column A - Column B", "Column A * Column B",
                         "Column A / Column B", "Column A + Constant", "Column A - Constant",
                         "Column A * Constant", "Column A / Constant"}));
    r.push_back(Picker("COLMATHA", "Select Operand A Column #", "Column"));
    r.push_back(Picker("COLMATHB", "Select Operand B Column #", "Column"));
    r.push_back(ColType());
    // Name edits differ in capacity: 29 for a column name, 33 for company and table names.
    r.push_back({"COLUMNAM", "Enter Table Column Name", {Heading("Name"), Edit(15, 29), Ok()}});
    r.push_back({"COMPNAME", "Enter Company Name", {Heading("Name"), Edit(15, 33), Ok()}});
    // This picker shows its value in read-only control 15 instead of label 13. A picker run over
    // it must therefore name 15 as its text id.
    r.push_back({"CONMATHB",
                 "Select Operand B Constant",
                 {Heading("Constant"), ScrollBar(), ReadOnly(15), Ok()}});
    // The swatch (15) comes before the heading, and the value text is read-only 13.
    r.push_back({"GRAPHCLR",
                 "Select Graph Color",
                 {Swatch(), Heading("Color"), ScrollBar(), ReadOnly(13), Ok()}});
    // The same controls as GRAPHCLR plus the NEXT button, id 6.
    r.push_back(
        {"GRAPHCOL",
         "Select Graph Color",
         {Swatch(), Heading("Color"), ScrollBar(), ReadOnly(13), Ok(), Button(kIdNext, "NEXT")}});
    r.push_back(Picker("GRAPHSYM", "Select Symbol", "Symbol"));
    r.push_back(Picker("GRAPHTAB", "Select Table", "Table"));
    r.push_back(Chooser("GRSCALE", {"Select Graph Scale"}, "Scale",
                        {"Scale No Graphs", "Scale Some Graphs", "Scale All Graphs"}));
    r.push_back(GrType());
    r.push_back(Picker("MATIME", "Moving Average Time", "Days"));
    r.push_back(Chooser("MATYPED", {"Select", "Moving Average", "Type"}, "",
                        {"Simple", "Weighted", "Exponential"}));
    r.push_back(Picker("PATIME", "Set Timer Value (Msec)", "Msec"));
    r.push_back(ValueEntry("STDVALUE", false));
    r.push_back({"STKDIST",
                 "Enter Distribution Value",
                 {Label(13, kChangedDays), Heading("Distribution"), Edit(15, 10), Ok()}});
    // Shares go in edit 15 and "for shares" in edit 16, each 3 characters. Label 13 starts with
    // the placeholder day text, as in STKDIST.
    r.push_back({"STKSPLIT",
                 "Enter Stock Split Values",
                 {Label(13, kChangedDays), Heading("Split Shares"), Edit(15, 3),
                  Heading("  for Shares"), Edit(16, 3), Ok()}});
    r.push_back(ValueEntry("STKVALUE", true));
    r.push_back(Chooser("SYMNUM1", {"Select Symbol #"}, "Symbol",
                        {"Use Current Symbol", "Other Symbol      "}));
    r.push_back(Picker("SYMNUMB", "Select Symbol Number", "Symbol"));
    r.push_back({"TABLENAM", "Enter Table Function Name", {Heading("Name"), Edit(15, 33), Ok()}});
    r.push_back(
        {"TGTPRICE",
         "Enter Target Prices",
         {Heading("Target Price 1"), Edit(15, 10), Heading("Target Price 2"), Edit(16, 10), Ok()}});
    // The four update kinds become radios 10-13, and UPTYPE's five services 10-14.
    r.push_back(Chooser("UPTIME", {"Select Update Type"}, "Type",
                        {"Daily Update", "Holiday", "Historical Data", "Generate Script"}));
    r.push_back(Chooser("UPTYPE", {"Select Update Type"}, "Type",
                        {"Dow Jones", "Compuserve", "GEnie", "Prodigy", "Other"}));
    r.push_back(Chooser("VALCHNG", {"Select", "Column Change", "Type"}, "",
                        {"Positive Only       ", "Negative Only       ", "Positive or Negative",
                         "Value Positive ?    ", "Value Negative ?    ", "Value Not Zero ?    "}));
    r.push_back(Picker("VALOFS1", "Select Time Offset 1", "Days"));
    r.push_back(Picker("VALOFS2", "Select Time Offset 2", "Days"));
    r.push_back(Picker("VALOFST", "Select Time Offset", "Days"));
    r.push_back(Picker("VALTIM1", "Select Time Period 1", "Days"));
    r.push_back(Picker("VALTIM2", "Select Time Period 2", "Days"));
    r.push_back(Picker("VALTIME", "Select Time Period", "Days"));
    // The three value-type choosers share one label list, so each has radios 10-12 for minimum,
    // maximum and average.
    r.push_back(Chooser("VALTYP1", {"Select Value Type 1"}, "Type", valueTypes));
    r.push_back(Chooser("VALTYP2", {"Select Value Type 2"}, "Type", valueTypes));
    r.push_back(Chooser("VALTYPE", {"Select Value Type"}, "Type", valueTypes));
    return r;
}

// Lengths are compared first, so "COLMATH" never matches "COLMATHA". The characters go through
// unsigned char before toupper, so "colchng" matches "COLCHNG" and bytes above 127 are still valid
// arguments.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::vector<DialogResource>& DialogResources() {
    // Built on the first call and kept for the whole run. References and the pointers FindDialog
    // returns stay valid until the program ends.
    static const std::vector<DialogResource> kResources = MakeResources();
    return kResources;
}

// A linear scan over the 38 entries. A name that matches none, the empty name included, gives
// nullptr.
const DialogResource* FindDialog(std::string_view name) {
    for (const DialogResource& r : DialogResources())
        if (SameName(r.name, name)) return &r;
    return nullptr;
}

}  // namespace zem
