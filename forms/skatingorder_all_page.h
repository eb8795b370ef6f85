#pragma once
// The draw of one part's skating order for all competitors at once: top teams draw the last
// positions, and with the predraw the competitors draw nation by nation (or association by
// association) in a nation order drawn first. Choosing a part shows a complete first draw.
#include "forms/models/modorderallauto.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

class TFrmSkatingOrderAllAuto : public TDataPage {
  public:
    explicit TFrmSkatingOrderAllAuto(QWidget* parent = nullptr);

    // Loads the current competition; no part is chosen, nothing is drawn.
    void loadCompetition();
    const cModOrderAutoAll& model() const { return modOrder; }

    void ComboBxPartChange();
    void SpeedBttnDiceNationClick();
    void SpeedBttnDiceSkaterClick();
    void BitBtnSaveClick();

  private:
    void fillFormStatic();
    // The draws answer false, with the reason in the status bar, when they could not run.
    bool drawNations();
    bool drawSkaters();
    bool runDraw(bool (cModOrderAutoAll::*draw)());
    void fillTableNations();
    void fillTableSkaters();
    void fillOrderOfTableNations();
    void fillOrderOfTableSkaters();

    cModOrderAutoAll modOrder;
    QLabel* Label2;
    QComboBox* ComboBxPart;
    QLabel* Label1;
    QCheckBox* ChkBx1UsePreselectedSkaters;
    QCheckBox* ChkBx2WithPredraw;
    QCheckBox* ChkBx3UseTopGroup;
    QTableWidget* StringGrid1Nation;
    QToolButton* SpeedBttnDiceNation;
    QTableWidget* StringGrid2Skaters;
    QToolButton* SpeedBttnDiceSkater;
    QPushButton* BitBtnSave;
};

class TTVHFrmSkatingOrderAllAuto : public TTreeViewHandler {
  public:
    explicit TTVHFrmSkatingOrderAllAuto(TFrmSkatingOrderAllAuto* form) : form_(form) {}
    void doBefore() override { form_->loadCompetition(); }
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override;
    void doDiscard() override {}

  private:
    TFrmSkatingOrderAllAuto* form_;
};
