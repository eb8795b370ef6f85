#pragma once
// The competitors page: a grid of the current competition's competitors and an entry area for one
// competitor (up to five name and nation lines, association, parts, top team). Edits go into the
// edit model cModSkater; Save writes them into the competition and its file. Paste imports a
// competitor list from the clipboard through the paste-filter dialog.
#include <string>
#include <string_view>

#include "forms/models/competitorimport.h"
#include "forms/models/modskater.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFormPasteFilter;
class _Competition;

class TFormCompetitorAdd : public TDataPage {
  public:
    explicit TFormCompetitorAdd(QWidget* parent = nullptr);

    // The import dialog created at start-up; without one the page makes its own for each paste.
    void setPasteFilterDialog(TFormPasteFilter* dialog) { pasteFilter_ = dialog; }

    // Fills the page from the current competition, forgetting unsaved edits.
    void loadForm();
    // Reads the clipboard's text, asks for the import settings and appends the competitors.
    void pasteFromClipboard();
    // Appends one competitor per line of the Windows-1252 text.
    void importCompetitors(std::string_view text, const tsPasteFilter& settings);

    const cModSkater& model() const { return model_; }

    // Event handlers (public so tests drive them as the operator does).
    void StringGrid1Click();
    void BitBtnAddOrUpdClick();
    void BitBtnSaveClick();

  private:
    void fillFormStatic();
    void fillStringGrid();
    void updateGridRow(int n);
    void addLastRowToStringGrid();
    void prepareNewEntry();
    bool saveActiveCompetitor();
    void updateButtons();
    void enableAddOrUpd(bool enable);
    void showEntry(int index);
    void selectRow(int row);

    cModSkater model_;
    int activeRow_ = 0;
    bool filling_ = false;
    bool selecting_ = false;
    TFormPasteFilter* pasteFilter_ = nullptr;

    QTableWidget* StringGrid1;
    QLineEdit* EdNo;
    QLineEdit* nameEdits_[cModSkater::kMemberLines];    // Edit2, Edit5, Edit7, Edit9, Edit11
    QLineEdit* nationEdits_[cModSkater::kMemberLines];  // Edit3, Edit6, Edit8, Edit10, Edit12
    QLineEdit* Edit4;                                   // association
    QLabel* LblTitleSkatersName;
    QLabel* LblNation;
    QLabel* LblAssociation;
    QCheckBox* ChkBx1Compulsory;
    QCheckBox* ChkBx2Free;
    QCheckBox* ChkBx3TopTeam;
    QComboBox* CBoxTopTeam;
    QPushButton* BitBtnAddOrUpd;
    QPushButton* BitBtnSave;
};

class TTVHFormCompetitorAdd : public TTVHPage<TFormCompetitorAdd, &TFormCompetitorAdd::loadForm> {
  public:
    using TTVHPage::TTVHPage;
    void doPaste() override { form()->pasteFromClipboard(); }
    bool canPaste() override { return true; }
};
