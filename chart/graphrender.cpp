#include "chart/graphrender.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "chart/graphpaint.h"
#include "chart/graphprint.h"
#include "chart/graphscreen.h"
#include "chart/graphstate.h"
#include "engine/engine.h"
#include "platform/dc.h"
#include "platform/printer.h"
#include "store/store.h"

namespace zem {

namespace {

// Qt's own notices (a missing runtime directory and the like) would break the command's rule of
// one line on stderr for an error, so a run of its own keeps them quiet.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
}

// Text needs a GUI application; a command-line caller has none, so one is made for the run,
// on the offscreen platform so that no display is needed.
struct GuiForRender {
    GuiForRender() {
        if (QCoreApplication::instance() != nullptr) return;
        previous = qInstallMessageHandler(QuietQtMessages);
        installed = true;
        static int argc = 3;
        static char arg0[] = "zem";
        static char arg1[] = "-platform";
        static char arg2[] = "offscreen";
        static char* argv[] = {arg0, arg1, arg2, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    ~GuiForRender() {
        app.reset();
        if (installed) qInstallMessageHandler(previous);
    }
    bool installed = false;
    QtMessageHandler previous = nullptr;
    std::unique_ptr<QGuiApplication> app;
};

App ColorsFromStore(const Store& st) {
    App app;
    for (const auto& rgb : st.palette) app.palette.entries.emplace_back(rgb[0], rgb[1], rgb[2]);
    app.palette.realised = st.maxColors > 16;
    BuildColors(app, st);
    return app;
}

bool SavePng(const QImage& image, const std::string& path) {
    // Written beside the target and renamed over it, so a failed run leaves no half file.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

const char kComparisonRefused[] = "the table has a comparison column; show it with zem table";

int RenderPng(Store& st, Engine& eng, GraphState& gs, const App& app,
              const GraphRenderRequest& request, std::string* error) {
    QImage image(request.width, request.height, QImage::Format_RGB32);
    GraphPaintResult result;
    {
        Dc dc(&image);
        result = PaintGraph(dc, st, eng, gs, GraphColorsOf(app, st), request.width, request.height);
        dc.Release();
    }
    if (result.comparison) {
        if (error) *error = kComparisonRefused;
        return kRenderFailed;
    }
    if (!SavePng(image, request.outPath)) {
        if (error) *error = "cannot write " + request.outPath;
        return kRenderWriteFailed;
    }
    return kRenderOk;
}

// The printed page, written by the PDF writer instead of a printer.
int RenderPdf(Store& st, Engine& eng, GraphState& gs, const App& app,
              const GraphRenderRequest& request, std::string* error) {
    PrinterDc pdf;
    pdf.SetPdfWriterFile(request.outPath);
    const GraphPrintResult result =
        PrintGraphPage(pdf, st, eng, gs, GraphColorsOf(app, st), request.width, request.height,
                       /*keepComparison=*/false);
    if (result.paint.comparison) {
        if (error) *error = kComparisonRefused;
        return kRenderFailed;
    }
    if (!result.printed) {
        if (error) *error = "cannot write " + request.outPath;
        return kRenderWriteFailed;
    }
    return kRenderOk;
}

}  // namespace

int RenderGraph(Store& st, Engine& eng, const GraphRenderRequest& request, std::string* error) {
    if (request.type == GraphFileType::kUnknown) {
        if (error) *error = "the output file must end in .png or .pdf";
        return kRenderFailed;
    }
    GuiForRender gui;
    const App app = ColorsFromStore(st);
    GraphState gs;
    PrepareGraphPaint(st, eng, gs, kPaintSetUp);
    return request.type == GraphFileType::kPdf ? RenderPdf(st, eng, gs, app, request, error)
                                               : RenderPng(st, eng, gs, app, request, error);
}

}  // namespace zem
