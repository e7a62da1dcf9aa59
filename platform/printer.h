#pragma once
// A printer device context: the default printer (or a PDF file, for tests and for machines
// without a printer), a document started and ended by name, pages ended one by one.

#include <memory>
#include <string>

#include "platform/dc.h"

class QPrinter;

namespace zem {

class PrinterDc {
  public:
    PrinterDc();
    ~PrinterDc();
    // The default printer as a device entry "name,driver,port"; ",,," when there is none.
    static std::string DefaultDeviceEntry();
    // Prints into a PDF file instead of a printer.
    void SetOutputFile(const std::string& pdfPath) { pdfPath_ = pdfPath; }
    // Starts the document; false when no printer is configured or the document is refused.
    bool StartDoc(const std::string& docName);
    void NewFrame();
    void EndDoc();
    int HorzRes() const;
    int VertRes() const;
    Dc& dc() { return dc_; }

  private:
    std::unique_ptr<QPrinter> printer_;
    Dc dc_;
    std::string pdfPath_;
    bool started_ = false;
};

}  // namespace zem
