/*
 * Runs the printing side of the lists. askPrintRange maps the print dialog's choice onto a
 * zero-based page range. TListPrintJob opens the document on construction, starts sheets in
 * beginPage, and closes the document in finish. Any failure sets a sticky flag that stops further
 * pages and is reported once in finish, with text from printFailureText.
 */
#include "views/qt/listprint.h"

#include <algorithm>

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/uiservices.h"

bool askPrintRange(QPrinter& printer, QWidget* parent, int minPage, int maxPage, TPrintRange& range) {
    // Keeps the dialog's bounds from being reversed: minPage 1 with maxPage 0 still offers page 1.
    maxPage = std::max(maxPage, minPage);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // A page range and the selection, as everywhere; printing to a PDF file stays possible, being the
    // only printer many machines here have.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(minPage, maxPage);
    dialog.setFromTo(minPage, maxPage);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // The dialog is shown through the UI services; any result other than OK counts as a cancel.
    if (uiServices().showModal(dialog) != mrOk) {
        return false;
    }
    switch (dialog.printRange()) {
        case QAbstractPrintDialog::Selection:
            // The selection means only the first page; the minus 1 turns the dialog's one-based
            // numbers into zero-based pages.
            range.first = range.last = minPage - 1;
            break;
        case QAbstractPrintDialog::PageRange: {
            // to is clamped from from, so the range is never reversed. With pages 1..5, a request
            // for 7 to 2 becomes 5..5, that is pages 4..4.
            const int from = std::clamp(dialog.fromPage(), minPage, maxPage);
            const int to = std::clamp(dialog.toPage(), from, maxPage);
            range.first = from - 1;
            range.last = to - 1;
            break;
        }
        default:
            range.first = minPage - 1;
            range.last = maxPage - 1;
            break;
    }
    return true;
}

QString printFailureText(const QString& title, const QString& file, bool begun) {
    // An empty file name means the output went to a printer, not to a file.
    if (file.isEmpty()) {
        return begun ? QStringLiteral("The printer failed: \"%1\" was not printed whole.").arg(title)
                     : QStringLiteral("The printer could not be opened: \"%1\" was not printed.").arg(title);
    }
    return begun
               ? QStringLiteral("\"%2\" could not be written whole: \"%1\" was not printed.").arg(title, file)
               : QStringLiteral("\"%2\" could not be written: \"%1\" was not printed.").arg(title, file);
}

namespace {

// The PDF engine drops the errors of its file (a full disk ends the file early and end() still
// succeeds), so a file counts as written only when it ends in the trailer that a whole PDF ends in.
bool isWholePdf(const QString& path) {
    QFile file(path);
    // A file shorter than the 16 bytes read below is treated as not whole.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) {
        return false;
    }
    // Only the last 16 bytes are searched, so a trailing newline after the end marker still
    // matches.
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

}  // namespace

TListPrintJob::TListPrintJob(QPrinter& printer, const QString& title) : printer_(printer), title_(title) {
    printer_.setDocName(title);
    // A failed begin marks the job as failed at once. beginPage then refuses every page, and
    // finish reports that the printer could not be opened.
    begun_ = painter_.begin(&printer_);
    failed_ = !begun_;
}

TListPrintJob::~TListPrintJob() {
    if (painter_.isActive()) {
        // Reached only when finish was not called; the document is closed without any message box.
        painter_.end();
    }
}

bool TListPrintJob::beginPage(TPrintFrame& frame) {
    if (failed_) {
        return false;
    }
    // The first page uses the sheet that begin opened; only later pages ask for a new sheet.
    if (pages_ > 0 && !printer_.newPage()) {
        failed_ = true;
        return false;
    }
    ++pages_;
    frame = printFrameOf(printer_);
    setUpTwips(painter_, frame.logPixelsX, frame.logPixelsY);
    tracePrintFrame(frame);
    return true;
}

bool TListPrintJob::finish() {
    // A second call returns the same result and shows no second error box.
    if (finished_) {
        return !failed_;
    }
    finished_ = true;
    if (painter_.isActive() && !painter_.end()) {
        failed_ = true;
    }
    const QString file = printer_.outputFileName();
    // The trailer check applies only to PDF written to a file; printer output cannot be checked
    // this way.
    if (!failed_ && !file.isEmpty() && printer_.outputFormat() == QPrinter::PdfFormat && !isWholePdf(file)) {
        failed_ = true;
    }
    if (failed_) {
        showErrorBox(printFailureText(title_, file, begun_));
    }
    return !failed_;
}
