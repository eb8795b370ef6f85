#include "views/qt/listprint.h"

#include <algorithm>

#include <QPrintDialog>
#include <QPrinter>

#include "ui/uiservices.h"

bool askPrintRange(QPrinter& printer, QWidget* parent, int minPage, int maxPage, TPrintRange& range) {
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
    if (uiServices().showModal(dialog) != mrOk) {
        return false;
    }
    switch (dialog.printRange()) {
        case QAbstractPrintDialog::Selection:
            range.first = range.last = minPage - 1;
            break;
        case QAbstractPrintDialog::PageRange: {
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

TListPrintJob::TListPrintJob(QPrinter& printer, const QString& title) : printer_(printer) {
    printer_.setDocName(title);
    painter_.begin(&printer_);
}

TListPrintJob::~TListPrintJob() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

TPrintFrame TListPrintJob::beginPage() {
    if (pages_ > 0) {
        printer_.newPage();
    }
    ++pages_;
    const TPrintFrame frame = printFrameOf(printer_);
    setUpTwips(painter_, frame.logPixelsX, frame.logPixelsY);
    tracePrintFrame(frame);
    return frame;
}
