#pragma once
// "Select all Competitions for Remote Control": a two-list picker that the "Remote Controller..."
// command shows, modally, for a championship folder without an event map. Entries move between the
// source list (kept sorted) and the destination list; nothing in the program reads the lists.
#include <QDialog>

class QListWidget;
class QPushButton;

class TFrmRemAddComp : public QDialog {
  public:
    explicit TFrmRemAddComp(QWidget* parent = nullptr);

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();

    void MoveSelected(QListWidget* list, QListWidget* target);
    static int GetFirstSelection(const QListWidget* list);
    void SetItem(QListWidget* list, int index);
    void SetButtons();

  private:
    static void moveAll(QListWidget* from, QListWidget* to);

    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
};
