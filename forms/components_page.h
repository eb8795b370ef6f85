/*
 * Declares the page that edits which parts a competition has, through a cModCompParts model and a
 * cRolRelation list of part relations. Each part gets a check box, a title, a sum and a factor
 * label, stored in arrays indexed by part. TTVHFormCompComponents hooks doBefore, to load, and
 * doDiscard into the tree-view page handler. doDiscard only marks the model unchanged, so the page
 * no longer counts as edited.
 */
#pragma once
// "Competition Components": which parts a competition has, how many compulsory figures or dances,
// and the relation of the parts, chosen among the candidates that fit them.
#include <QLabel>

#include "forms/models/modcompparts.h"
#include "model/scoring/relations.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;

class TFormCompComponents : public TDataPage {
  public:
    explicit TFormCompComponents(QWidget* parent = nullptr);

    void doBefore();
    void doDiscard() { model_.setChanged(false); }
    void CheckBoxClick(int part);
    void ComboBox1Change(int index);
    void StringGrid1Click(int row);
    void BitBtn1Click();
    const cModCompParts& model() const { return model_; }
    const cRolRelation& relations() const { return relations_; }

  private:
    void fillFormStatic();
    void fillFormDynamic();
    void updateForm();
    void updateCompPartsFromRelation(int k);
    void addCurrentRelation();
    void fillRelationGrid();
    void selectCurrentRelation();

    cModCompParts model_;
    cRolRelation relations_;
    byte kind_ = 0;
    byte calcMethod_ = 6;
    bool filling_ = false;
    // These four arrays hold one control per part and are each PART_COUNT long.
    QCheckBox* checks_[PART_COUNT];
    QComboBox* ComboBox1;
    QGroupBox* figuresGroup_;
    QLabel* titles_[PART_COUNT];
    QLabel* topSums_[PART_COUNT];
    QLabel* factors_[PART_COUNT];
    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;
};

using TTVHFormCompComponents =
    TTVHPage<TFormCompComponents, &TFormCompComponents::doBefore, &TFormCompComponents::doDiscard>;
