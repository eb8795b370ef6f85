#pragma once
// The draw of a part's skating order by groups: the competitors ranked by the earlier part are cut
// into groups of at most the given size, the operator may change the group sizes, and the dice draws
// the positions group by group, the lowest ranked skating first.
#include <QList>

#include "forms/models/modorderauto.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TFrmSkatingOrdrAuto : public TDataPage {
  public:
    static constexpr int kGroupEdits = 12;
    static constexpr int kOrderColumn = 4;

    explicit TFrmSkatingOrdrAuto(QWidget* parent = nullptr);

    // Loads part partNum (1..3) of the current competition with the earlier part's ranking.
    void loadPart(int partNum);
    const cModOrderAuto& model() const { return modOrder; }
    // Group edit 0..11; out_of_range "Only 12 Groups are supported" for another index.
    QLineEdit* getGroupEdit(int index) const;

    void MaskEdMaxPerGroupExit();
    void SpeedBttnGroupClick();
    void MaskEdSkPerGrpExit();
    void SpeedBttnDiceClick();
    void BitBtnSaveClick();

  private:
    void fillFormStatic();
    void fillFormDynamic();
    void fillStringGrid(int listIndex);
    void fillOrderColumn();
    void applyMaxPerGroup(int value);
    bool readGroupSizes();
    void setSumColour(bool valid);

    cModOrderAuto modOrder;
    QLabel* Label1;
    QLineEdit* MaskEdMaxPerGroup;
    QLabel* Label2;
    QList<QLineEdit*> MaskEdSkPerGrp;
    QToolButton* SpeedBttnGroup;
    QLabel* Label3;
    QLabel* LblSoll;
    QLabel* LblIst;
    QToolButton* SpeedBttnDice;
    QTableWidget* StringGrid1;
    QPushButton* BitBtnSave;
};

class TTVHFrmSkatingOrderAuto : public TTreeViewHandler {
  public:
    TTVHFrmSkatingOrderAuto(TFrmSkatingOrdrAuto* form, int partNum) : form_(form), iPartNum(partNum) {}
    void doBefore() override { form_->loadPart(iPartNum); }
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override;
    // Nothing of the draw is in the competition before Save: the page keeps what it shows.
    void doDiscard() override {}

  private:
    TFrmSkatingOrdrAuto* form_;
    int iPartNum;
};
