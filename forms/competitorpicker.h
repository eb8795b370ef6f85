#pragma once
// The modal dialog in which the operator picks one competitor of a competition: the main window's
// competitor commands, the mark-input page and the score sheet all choose through it.
#include <QDialog>

class QPushButton;
class QTableWidget;
class _Competition;

class TFormSelectCompetitor : public QDialog {
  public:
    explicit TFormSelectCompetitor(QWidget* parent = nullptr);
    ~TFormSelectCompetitor() override;

    // Fills the list from the competition and shows the dialog. After OK the chosen competitor
    // (1-based; the grid's current row, so callers compare it with the competitor count) goes into
    // *piCompetitor when given, and the answer is true; otherwise false and *piCompetitor is untouched.
    // A null competition answers false without showing anything.
    virtual bool selectCompetitor(_Competition* pComp, int* piCompetitor);

    int selectedCompetitor() const { return selected_; }

    void BitBtnOkClick();
    void StringGrid1DblClick();

  private:
    void fill(_Competition* pComp);
    void takeCurrentRow();

    QTableWidget* StringGrid1;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnHelp;
    int selected_ = 0;
};

// The one picker: the last one created, until it is destroyed.
extern TFormSelectCompetitor* FormSelectCompetitor;
