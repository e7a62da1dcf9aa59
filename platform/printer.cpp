/*
 * Opens one of three paint devices for a document and points a QPainter and the Dc at it: the
 * default printer, or the file target set by the last SetOutputFile or SetPdfWriterFile call.
 * StartDoc opens the device and begins the painter; drawing then goes through dc() until EndDoc
 * ends the painter and keeps or discards the output. The PDF writer writes into a QSaveFile,
 * committed only when the document ends well and cancelled otherwise. failure_ records why the
 * last start or end went wrong, and the destructor discards a document still started.
 */
#include "platform/printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace zem {

namespace {

// A file page: A4 across, with a margin that every printer can reach.
const QPageLayout kFilePage(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

// A null info or a printer without a name counts as no printer.
bool PrinterConfigured(const QPrinterInfo& info) {
    return !info.isNull() && !info.printerName().isEmpty();
}

}  // namespace

PrinterDc::PrinterDc() = default;

PrinterDc::~PrinterDc() {
    if (started_) EndDoc(false);
}

std::string PrinterDc::DefaultDeviceEntry() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Three empty fields keep the name,driver,port shape when no printer is configured.
    if (!PrinterConfigured(info)) return ",,,";
    return info.printerName().toStdString() + ",qt,default";
}

void PrinterDc::SetOutputFile(const std::string& pdfPath) {
    target_ = kPdfPrinter;
    pdfPath_ = pdfPath;
}

void PrinterDc::SetPdfWriterFile(const std::string& pdfPath) {
    target_ = kPdfWriter;
    pdfPath_ = pdfPath;
}

// Each call replaces the devices of the chosen target; failure_ is set here only for a missing
// printer, and StartDoc turns any other false into kRefused.
bool PrinterDc::OpenDevice(const std::string& docName) {
    const QString title = QString::fromStdString(docName);
    switch (target_) {
        case kDefaultPrinter: {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (!PrinterConfigured(info)) {
                failure_ = kNoPrinter;
                return false;
            }
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            printer_->setPageOrientation(QPageLayout::Landscape);
            printer_->setDocName(title);
            device_ = printer_.get();
            // Only the orientation is forced here; the printer's own page size and margins are
            // kept, unlike the file targets, which use kFilePage.
            return printer_->isValid();
        }
        case kPdfPrinter:
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setOutputFileName(QString::fromStdString(pdfPath_));
            printer_->setPageLayout(kFilePage);
            printer_->setDocName(title);
            device_ = printer_.get();
            return true;
        case kPdfWriter:
            // Written beside the target and renamed over it, so a failed run leaves no half file.
            file_ = std::make_unique<QSaveFile>(QString::fromStdString(pdfPath_));
            if (!file_->open(QIODevice::WriteOnly)) return false;
            writer_ = std::make_unique<QPdfWriter>(file_.get());
            writer_->setPageLayout(kFilePage);
            writer_->setTitle(title);
            writer_->setCreator(QStringLiteral("ZEM/2"));
            device_ = writer_.get();
            return true;
    }
    return false;
}

bool PrinterDc::StartDoc(const std::string& docName) {
    failure_ = kNoFailure;
    // A device that will not open and a painter that will not begin on it both count as refusals,
    // unless OpenDevice already named the cause.
    if (!OpenDevice(docName) || !painter_.begin(device_)) {
        if (failure_ == kNoFailure) failure_ = kRefused;
        if (file_) file_->cancelWriting();
        device_ = nullptr;
        return false;
    }
    dc_.AttachPainter(&painter_, 0, 0);
    // Set only after the painter runs, so a failed start needs no EndDoc.
    started_ = true;
    return true;
}

// One page per document: ending the page leaves nothing to do before the document ends.
void PrinterDc::NewFrame() {}

bool PrinterDc::EndDoc(bool keep) {
    if (!started_) return false;
    started_ = false;
    dc_.Attach(nullptr);
    // Aborting the QPrinter before ending the painter drops the job instead of sending it.
    if (!keep && printer_) printer_->abort();
    const bool painted = painter_.end();
    bool ok = painted && keep;
    // A printer reporting an error fails the job even when the painter ended fine.
    if (printer_ && printer_->printerState() == QPrinter::Error) ok = false;
    if (file_) {
        if (ok) {
            ok = file_->commit();
        } else {
            file_->cancelWriting();
        }
    }
    // Discarding is not a failure; only a document meant to be kept that did not complete sets
    // kRefused.
    if (!ok && keep) failure_ = kRefused;
    return ok;
}

// Device pixels of the open device; 0 while none is open, as after a failed start.
int PrinterDc::HorzRes() const { return device_ ? device_->width() : 0; }
int PrinterDc::VertRes() const { return device_ ? device_->height() : 0; }

}  // namespace zem
