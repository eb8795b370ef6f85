#pragma once
// View Marks: every mark line and sum line of one competitor of the current competition in a grid.
// The operator steps through the competitors with the move commands, picks one with Seek or the
// page's own button, and Refresh jumps to the competitor whose marks the remote controller stored
// last. The page only shows; it changes nothing.
#include <vector>

#include "forms/models/viewmarks_rows.h"
#include "model/records/types.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTableWidget;
class QToolButton;
class _Competition;

class TFormViewMarks : public TDataPage {
  public:
    explicit TFormViewMarks(QWidget* parent = nullptr);
    ~TFormViewMarks() override;

    // The competitor on show (1-based); setSkater stores it and shows nothing yet.
    void setSkater(int iSkater) { skater_ = iSkater; }
    int skater() const { return skater_; }

    // Fills the header row and, for a competitor in 1..count, the labels and rows 1..14; any other
    // number (or no competition) empties labels and rows, so nothing of another competitor stays.
    void updateForm(_Competition* pComp);

    void mvFirst();
    void mvPrevious();
    void mvNext();
    void mvLast();
    void mvSeek();
    void mvRefresh();
    void SpeedButton1Click() { mvSeek(); }

    // The grid's cell as the page counts it: row 0 is the header row.
    QString cellText(int column, int row) const;

  private:
    void fillMarkRow(int iRow, int iJudges, const tsMarkLine* pML, const std::string& label, int iSum,
                     int iSkater);
    void fillSumRow(int iRow, const std::string& label, int iSum, const tsTeilnehmer& competitor,
                    int iJudges);
    void setRow(int iRow, const ViewMarksRow& cells);
    void setCell(int column, int row, const QString& text);
    void clearCompetitor();
    void setColumnWidths();

    int skater_ = 0;
    std::vector<int> columnWidths_;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QToolButton* SpeedButton1;
    QCheckBox* ChkBx1Compulsory;
    QCheckBox* ChkBx2Short;
    QCheckBox* ChkBx3Long;
    QTableWidget* StringGrid1;
};

class TTVHFormViewMarks : public TTreeViewHandler {
  public:
    explicit TTVHFormViewMarks(TFormViewMarks* form) : form_(form) {}
    void doBefore() override;
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override;
    void doMoveFirst() override { form_->mvFirst(); }
    void doMovePrevious() override { form_->mvPrevious(); }
    void doMoveNext() override { form_->mvNext(); }
    void doMoveLast() override { form_->mvLast(); }
    bool canMove() override { return true; }
    void doSeek() override { form_->mvSeek(); }
    bool canSeek() override { return true; }
    void doRefresh() override { form_->mvRefresh(); }
    bool canRefresh() override { return true; }
    void doDiscard() override {}

  private:
    TFormViewMarks* form_;
};

// The one View Marks page: the last one created, until it is destroyed.
extern TFormViewMarks* FormViewMarks;
