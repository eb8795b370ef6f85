#pragma once
// "Competition Details": championship, venue, date, name, kind, rule set and id of the current
// competition, edited on a copy (cModCompetition) and written back by Save.
#include "forms/models/modcompetition.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormCompetition : public TDataPage {
  public:
    explicit TFormCompetition(QWidget* parent = nullptr);

    // Fills the page from the current competition; the page is then unchanged.
    void loadForm();
    void BitBtnSaveClick();
    const cModCompetition& model() const { return model_; }

  private:
    void fillFormStatic();
    void fillFormDynamic();
    void update();
    void EditChange(QLineEdit* edit);
    void EditExit(QLineEdit* edit);
    void RGCompTypeClick(int item);
    void RGRulesClick(int item);
    void MaskEdCompIdChange();
    void MaskEdCompIdExit();
    bool eventFilter(QObject* watched, QEvent* event) override;

    cModCompetition model_;
    QLineEdit* EdChamp;
    QLineEdit* EdVenue;
    QLineEdit* EdDate;
    QLineEdit* EdComp;
    QLineEdit* MaskEdCompId;
    QGroupBox* RGCompType;
    QGroupBox* RGRules;
    QButtonGroup* typeButtons_;
    QButtonGroup* rulesButtons_;
    QPushButton* BitBtnSave;
};

using TTVHFormCompetition = TTVHPage<TFormCompetition, &TFormCompetition::loadForm>;
