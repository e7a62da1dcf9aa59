#include "platform/printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zem {

PrinterDc::PrinterDc() = default;
PrinterDc::~PrinterDc() {
    if (started_) EndDoc();
}

std::string PrinterDc::DefaultDeviceEntry() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty()) return ",,,";
    return info.printerName().toStdString() + ",qt,default";
}

bool PrinterDc::StartDoc(const std::string& docName) {
    if (pdfPath_.empty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() || info.printerName().isEmpty()) return false;
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(pdfPath_));
    }
    printer_->setDocName(QString::fromStdString(docName));
    dc_.Attach(printer_.get());
    started_ = true;
    return true;
}

// The program prints one page per document, so ending the page leaves nothing to do before
// the document ends; a page drawn after it would start on the same sheet.
void PrinterDc::NewFrame() { dc_.Release(); }

void PrinterDc::EndDoc() {
    dc_.Release();
    started_ = false;
}

int PrinterDc::HorzRes() const { return printer_ ? printer_->width() : 0; }
int PrinterDc::VertRes() const { return printer_ ? printer_->height() : 0; }

}  // namespace zem
