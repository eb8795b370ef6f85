#pragma once
// The mark-input page: the operator types the judges' marks of one competitor for one part (one
// compulsory figure or dance, or the A and B marks of the short or long programme), Enter stores them
// and the page proposes the competitor due next. One page serves all three parts; its handlers set it
// up for theirs.
#include <memory>

#include "forms/markinput_edit.h"
#include "forms/models/markcells.h"
#include "forms/models/markcells_entry.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class _Competition;

class TFormMarkInput : public TDataPage, public TMarkEditOwner {
  public:
    static constexpr int kMaxMark = 100;  // 10.0

    explicit TFormMarkInput(QWidget* parent = nullptr);
    ~TFormMarkInput() override;

    // Sets the page up for the segment on the current competition and fills it with the proposed
    // competitor.
    void configure(Segment part);
    void fillForm(bool propose);
    void validateForm();
    // Stores the shown marks; true when they reached the file (then the next competitor is proposed).
    bool saveMarks(_Competition* pComp);
    void updateView();
    int currentCompetitor() const { return Atn; }
    int figure() const { return figure_; }
    Segment part() const { return part_; }
    // The injured command: call the competitor in hand back.
    void injured();

    void BitBtnOkClick();
    void SpeedBtnSearchClick();
    void SpeedButtonAClick();
    void SpeedButtonBClick();
    void ComboBoxFiguresChange(int index);

    // TMarkEditOwner
    void markCommand(TMarkEdit* pEdit, MarkCommand cmd) override;
    void markCharacter(TMarkEdit* pEdit, char ch) override;
    void markClicked(TMarkEdit* pEdit) override;
    void markTabbedInto(TMarkEdit* pEdit) override;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

  private:
    void buildControls();
    void showView(const MarkEntryView& v);
    void clearLine(int line);
    // The model's current field is the edit the key arrived in.
    void follow(TMarkEdit* pEdit);
    _Competition* competition() const;

    int Atn = 0;
    int figure_ = 0;
    TInputMultipleMarkLines lines_;
    Segment part_ = PART_COMPULSORY;
    bool enabled_ = true;

    QLineEdit* Edit24;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QToolButton* SpeedBtnSearch;
    QLabel* LabelFigures;
    QComboBox* ComboBoxFigures;
    QLabel* LabelMark[9];
    QLabel* LabelAMark;
    QLabel* LabelBMark;
    TMarkEdit* MarkEdits[18];  // Edit1..Edit9 line 0, Edit10..Edit18 line 1
    QToolButton* SpeedButtonA;
    QToolButton* SpeedButtonB;
    QGroupBox* GroupOptions;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* BitBtnOk;
    QLabel* Label10;
    QLabel* LabelDebug;
    std::unique_ptr<TMarkLabel> labelPorts_[9];
};

// The one page: the last one created, until it is destroyed.
extern TFormMarkInput* FormMarkInput;

// The handlers of the three mark-input nodes. Each works on the page it is given, or on the program's
// page when given none.
class TTVHFormMarkInput : public TTreeViewHandler {
  public:
    TTVHFormMarkInput(TFormMarkInput* page, Segment part) : page_(page), part_(part) {}
    void doBefore() override;
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override;
    bool canSeek() override { return true; }
    void doInjured() override;
    bool canInjured() override { return true; }
    void doDiscard() override {}

  private:
    TFormMarkInput* page() const { return page_ != nullptr ? page_ : FormMarkInput; }

    TFormMarkInput* page_;
    Segment part_;
};

class TTVHFormMarkInputComp : public TTVHFormMarkInput {
  public:
    explicit TTVHFormMarkInputComp(TFormMarkInput* page = nullptr)
        : TTVHFormMarkInput(page, PART_COMPULSORY) {}
};

class TTVHFormMarkInputShort : public TTVHFormMarkInput {
  public:
    explicit TTVHFormMarkInputShort(TFormMarkInput* page = nullptr) : TTVHFormMarkInput(page, PART_SHORT) {}
};

class TTVHFormMarkInputLong : public TTVHFormMarkInput {
  public:
    explicit TTVHFormMarkInputLong(TFormMarkInput* page = nullptr) : TTVHFormMarkInput(page, PART_LONG) {}
};
