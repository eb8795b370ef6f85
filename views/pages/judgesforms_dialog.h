#pragma once
// "Create Judges Forms": the judges' score sheets that fit the current competition. Choosing one
// writes the form script into the championship folder and starts the form launcher on it, on a
// thread of its own; the dialog does not wait for it.
#include <string>

#include <QDialog>

#include "views/rolforms.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFormGenJudgesForms : public QDialog {
  public:
    explicit TFormGenJudgesForms(QWidget* parent = nullptr);
    ~TFormGenJudgesForms() override;

    // The "Forms..." command calls these two, then shows the dialog modally.
    // Refills the catalogue from the current competition (empty without one).
    void initDynamic();
    // One list item per catalogue entry, in catalogue order.
    void fillListBoxForms();

    const cRolForms& forms() const { return forms_; }

    void ListBoxFormsClick();
    void ListBoxFormsDblClick(const QPoint& position);
    // Writes the script of the selected form and starts the launcher; a refusal shows one message.
    void BitBtnOkClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    cRolForms forms_;
    QLabel* PanelTop;
    QListWidget* ListBoxForms;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnHelp;
};

// The one dialog: the last one created, until it is destroyed.
extern TFormGenJudgesForms* FormGenJudgesForms;
