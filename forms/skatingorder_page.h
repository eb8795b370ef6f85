#pragma once
// The manual skating order of one part: the operator types every competitor's start position into
// the grid's last column; the rows may be listed in registration order or in the order of another
// part's result. Every handler of a part page shares the one page and tells it its part.
#include <QMetaObject>

#include "forms/models/modorder.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class TOrderCellDelegate;

class TFrmSkatingOrder : public TDataPage {
  public:
    static constexpr int kOrderColumn = 3;

    explicit TFrmSkatingOrder(QWidget* parent = nullptr);
    ~TFrmSkatingOrder() override;

    // Loads part partNum (1..3) of the current competition and fills the page; Save is disabled.
    void loadPart(int partNum);
    const cModOrder& model() const { return modOrder; }

    void ComboBox1Change();
    void SpeedButton1Click();
    void BitBtnSaveClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillFormStatic();
    void fillFormDynamic();
    void fillStringGrid(int listIndex);
    // Enters the typed position of the grid row (0-based); false when it was refused, with the reason
    // in the status line and a beep.
    bool saveStringGridCell(int row);
    void StringGrid1SelectCell(int row, int column, int previousRow, int previousColumn);
    void StringGrid1KeyUp(QKeyEvent* event);
    void StringGrid1Exit();
    void moveTo(int row, int column);
    void setStatus(const QString& text);

    cModOrder modOrder;
    QMetaObject::Connection focusWatch_;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    QTableWidget* StringGrid1;
    TOrderCellDelegate* cellDelegate_;
    QLabel* Label2;
    QPushButton* BitBtnSave;
};

class TTVHFrmSkatingOrder : public TTreeViewHandler {
  public:
    TTVHFrmSkatingOrder(TFrmSkatingOrder* form, int partNum) : form_(form), iPartNum(partNum) {}
    void doBefore() override;
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override;
    // What was typed stays on the page: nothing of it is in the competition before Save.
    void doDiscard() override {}

  private:
    TFrmSkatingOrder* form_;
    int iPartNum;
};
