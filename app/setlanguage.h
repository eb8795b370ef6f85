#pragma once
// The message texts page: the default report and message texts beside those of the first or second
// language, one row per text number. A viewer: what is typed into the grid is never stored, and
// every showing reloads the texts.
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

class TFrmSetLanguage : public TDataPage {
  public:
    TFrmSetLanguage();
    void loadForm();
    void fillFormStatic();
    void fillFormDynamic();
    int rowCount() const { return rows_; }

    QLabel* LblLanguage;
    QComboBox* ComboLanguage;
    QToolButton* SpeedButton1;
    QTableWidget* StringGridStrings;
    QLabel* LblStatus;
    QPushButton* BitBtnSave;

  private:
    void fillComboBox();
    void fillStringGrid();
    void ComboLanguageChange();
    void StringGridStringsSelectCell(int column, int row, int previousColumn, int previousRow);
    int rows_ = 0;
    bool filling_ = false;
};

class TTVHFrmSetLanguage : public TTVHPage<TFrmSetLanguage, &TFrmSetLanguage::loadForm> {
  public:
    using TTVHPage::TTVHPage;
    void doBefore() override;
};
