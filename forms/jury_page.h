#pragma once
// The jury page: referee, assistant, the number of judges and each judge's name and nation of the
// current competition. The name boxes offer predefined officials; choosing one fills the nation.
// The jury can be copied to the clipboard as the record "CF_SCORVANE_JURY_ANSI_STRUCT" and pasted
// into another competition.
#include <vector>

#include "forms/models/jury_model.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class TFormJury : public TDataPage {
  public:
    static constexpr int kRows = 2 + _COUNT_MAX_MARK_;  // referee, assistant, judges 1..9

    explicit TFormJury(QWidget* parent = nullptr);

    // Fills the page from the current competition, forgetting unsaved input.
    void FormShow();
    // Writes the page into the competition and its file (nothing with an invalid judge count).
    void saveJury();
    void copyJuryToClipboard();
    void pasteJuryFromClipboard();
    // Forgets unsaved input.
    void discard();

    bool isChanged() const { return changed_; }
    int judgeCount() const { return judgeCount_; }

    // Event handlers (public so tests drive them as the operator does).
    void CBNumberJudgesChange();
    void BitBtnSaveClick();

  private:
    void clearJuryControls();
    void selectJudgeCountItem(int count);
    bool isValidJudgeCount() const;
    void updateSaveButton();
    void markChanged();
    void fillRow(int row, const tsJuryMember& member);
    tsJuryMember rowMember(int row) const;
    tsJury juryOfControls() const;
    void showJury(const tsJury& jury, bool allJudges);
    void nameChosen(int row);
    const std::vector<tsPredefinedOfficial>& officialsOfRow(int row) const;

    bool changed_ = false;
    int judgeCount_ = 0;
    bool filling_ = false;
    bool international_ = false;

    QComboBox* names_[kRows];    // CBRefereeName, CBAssistentName, CBJName1..CBJName9
    QLineEdit* nations_[kRows];  // EDRefereeNat, EDAssistentNat, EDJNat1..EDJNat9
    QComboBox* CBNumberJudges;
    QPushButton* BitBtnSave;
};

class TTVHFormJury : public TTreeViewHandler {
  public:
    explicit TTVHFormJury(TFormJury* form) : form_(form) {}
    void doBefore() override { form_->FormShow(); }
    void doAfter() override {}
    bool canCopy() override { return true; }
    void doPrint() override {}
    void doCopy() override { form_->copyJuryToClipboard(); }
    bool canSelect() override { return true; }
    void doPaste() override { form_->pasteJuryFromClipboard(); }
    bool canPaste() override { return true; }
    void doDiscard() override { form_->discard(); }

  private:
    TFormJury* form_;
};
