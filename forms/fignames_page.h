#pragma once
// "Compulsory Figures" / "Compulsory Dances": which figures or dances a competition skates, their
// starting feet, and for the dances the short dance; singles may take a federation's figure group.
#include "forms/models/modfignames.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFormCompFigsNames : public TDataPage {
  public:
    explicit TFormCompFigsNames(QWidget* parent = nullptr);

    void doBefore();
    void doDiscard() { model_.setChanged(false); }
    void ComboBoxChange(QComboBox* box);
    void StringGrid1DblClick(int row);
    void BitBtnSaveClick();
    const cModFigNames& model() const { return model_; }

  private:
    void fillFormStatic();
    void fillFormDynamic();
    void updateForm();

    cModFigNames model_;
    QGroupBox* group1_;
    QLabel* labels_[CNT_MARKS_COMP];
    QComboBox* cbNoFigure[CNT_MARKS_COMP];
    QComboBox* cbFeetFigure[CNT_MARKS_COMP];
    QGroupBox* GroupBox2;
    QLabel* Label5;
    QComboBox* ComboBox5;
    QGroupBox* templatesGroup_;
    QTableWidget* StringGrid1;
    QPushButton* BitBtnSave;
    bool filling_ = false;
};

using TTVHFormCompFigsNames =
    TTVHPage<TFormCompFigsNames, &TFormCompFigsNames::doBefore, &TFormCompFigsNames::doDiscard>;
