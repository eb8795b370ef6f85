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

// One printer job: begins the document on construction (under the title), ends it in finish() (or,
// when finish() was not reached, on destruction). Every failure on the way, from the start of the
// document to its end, is told to the operator once, by finish(), in an "Error" box that names the list
// and, when printing to a file, the file.
class TListPrintJob {
  public:
    TListPrintJob(QPrinter& printer, const QString& title);
    ~TListPrintJob();
    TListPrintJob(const TListPrintJob&) = delete;
    TListPrintJob& operator=(const TListPrintJob&) = delete;

    // Starts the next page (every page after the first is a new sheet), sets the painter up in twips,
    // writes the printer's numbers to the trace output and gives the page's frame. False when the
    // document could not be begun or the new sheet failed: stop printing and call finish().
    bool beginPage(TPrintFrame& frame);
    QPainter& painter() { return painter_; }
    // Ends the document. True when the whole list reached the printer or its file; otherwise the
    // operator has been told.
    bool finish();

  private:
    QPrinter& printer_;
    QString title_;
    QPainter painter_;
    bool begun_ = false;
    bool failed_ = false;
    bool finished_ = false;
    int pages_ = 0;
};

// The operator's text for a list that was not printed whole: begun tells whether the document started
// at all; file is the output file, empty when printing to a printer.
QString printFailureText(const QString& title, const QString& file, bool begun);
