#pragma once
// A printer device context: the default printer, a PDF printer writing a file (machines
// without a printer, tests) or Qt's PDF writer writing a file. Whichever the device, the page
// is drawn through the same Dc, so a printed page and a PDF file show the same drawing. The
// program prints one landscape page per document.

#include <QPainter>
#include <memory>
#include <string>

#include "platform/dc.h"

class QPrinter;
class QPdfWriter;
class QSaveFile;
class QPagedPaintDevice;

namespace zem {

class PrinterDc {
  public:
    enum Failure { kNoFailure, kNoPrinter, kRefused };

    PrinterDc();
    ~PrinterDc();
    // The default printer as a device entry "name,driver,port"; ",,," when there is none.
    static std::string DefaultDeviceEntry();
    // Prints through a PDF printer into this file instead of the default printer.
    void SetOutputFile(const std::string& pdfPath);
    // Writes the document with Qt's PDF writer into this file; the file is replaced only when
    // the document ends complete.
    void SetPdfWriterFile(const std::string& pdfPath);

    // Starts the document; false when no printer is configured or the device refuses it
    // (failure() tells which).
    bool StartDoc(const std::string& docName);
    void NewFrame();
    // Ends the document and hands it over (keep) or throws it away; false when the job failed.
    bool EndDoc(bool keep = true);
    Failure failure() const { return failure_; }
    int HorzRes() const;
    int VertRes() const;
    Dc& dc() { return dc_; }

  private:
    enum Target { kDefaultPrinter, kPdfPrinter, kPdfWriter };
    bool OpenDevice(const std::string& docName);

    Target target_ = kDefaultPrinter;
    std::string pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    Dc dc_;
    bool started_ = false;
    Failure failure_ = kNoFailure;
};

}  // namespace zem
