#pragma once
// Printing a list: the print dialog (a page range and the selection, through the UI services), and
// the job that puts pages on the printer in twips.
#include <QPainter>
#include <QString>

#include "views/qt/listpage.h"

class QPrinter;
class QWidget;

// Pages to print, numbered from 0, first..last inclusive.
struct TPrintRange {
    int first = 0;
    int last = 0;
};

// Asks the operator through the UI services which pages of minPage..maxPage to print (the dialog
// starts with all of them). False when the dialog was cancelled; otherwise the range: the selection
// is the first page, a page range is taken as given (kept inside minPage..maxPage), all pages are
// minPage..maxPage. Shows a modal dialog: hold no lock while calling it.
bool askPrintRange(QPrinter& printer, QWidget* parent, int minPage, int maxPage, TPrintRange& range);

// One printer job: begins the document on construction (under the title), ends it on destruction.
class TListPrintJob {
  public:
    TListPrintJob(QPrinter& printer, const QString& title);
    ~TListPrintJob();
    TListPrintJob(const TListPrintJob&) = delete;
    TListPrintJob& operator=(const TListPrintJob&) = delete;

    // False when the printer could not be opened (nothing will be printed).
    bool isActive() const { return painter_.isActive(); }
    // Starts the next page (every page after the first is a new sheet), sets the painter up in twips,
    // writes the printer's numbers to the trace output and answers the page's frame.
    TPrintFrame beginPage();
    QPainter& painter() { return painter_; }

  private:
    QPrinter& printer_;
    QPainter painter_;
    int pages_ = 0;
};
