#pragma once
// The skater-information page: a grid of the current competition's competitors and an editor for
// the free information text of the selected one. The texts live in the skater-information list
// (forms/models/skaterinfo_model.h) until Save writes them into the competition.
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFormSkaterInfo : public TDataPage {
  public:
    explicit TFormSkaterInfo(QWidget* parent = nullptr);

    // Loads the list from the current competition and fills the page, forgetting unsaved edits.
    void loadForm();

    // Event handlers (public so tests drive them as the operator does).
    void StringGrid1Click();
    void Memo1Exit();
    void BitBtnSaveClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillFormStatic();
    void fillStringGrid();
    void storeMemo();
    void showRow(int index);

    int memoRow_ = -1;  // the row whose text the editor holds, -1 none
    bool showing_ = false;

    QLabel* LblCaption;
    QTableWidget* StringGrid1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnSave;
};

// Unsaved texts are thrown away by loading the list again.
using TTVHFormSkaterInfo = TTVHPage<TFormSkaterInfo, &TFormSkaterInfo::loadForm>;
