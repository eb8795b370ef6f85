#pragma once
// The list tests' printer: a PDF file installed as the program's printer for one test, read back with
// poppler's tools, and the answer to the print dialog with a chosen range.
#include <filesystem>
#include <regex>
#include <string>

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"
#include "ui/modalresult.h"
#include "ui/scripteduiservices.h"
#include "views/qt/printerprovider.h"

class PdfPrinter {
  public:
    PdfPrinter() : printer_(QPrinter::HighResolution), provider_(printer_) {
        path = folder_.file("list.pdf");
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(path));
        printer_.setPageSize(QPageSize(QPageSize::A4));
    }
    bool written() const { return std::filesystem::exists(path); }
    QPrinter& printer() { return printer_; }
    int pages() const {
        const std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
        std::smatch m;
        return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
    }
    std::string layoutText() const { return CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null"); }

  private:
    TempFolder folder_;

  public:
    std::string path;

  private:
    QPrinter printer_;
    TFixedPrinterProvider provider_;
};

// The print dialog answered with OK after choosing the range (and the pages of a page range).
inline TScriptedUiServices::ModalScript printRange(QAbstractPrintDialog::PrintRange range, int from = 0,
                                                   int to = 0) {
    return [=](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        print.setPrintRange(range);
        if (range == QAbstractPrintDialog::PageRange) {
            print.setFromTo(from, to);
        }
        return static_cast<int>(mrOk);
    };
}
