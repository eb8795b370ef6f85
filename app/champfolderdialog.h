#pragma once
// "Select Championship Folder": a tree of the file system's folders in which the operator chooses
// the championship's home folder, and may make a new folder first. Created once; the tree keeps its
// expanded folders and its selection from one show to the next.
#include <QDialog>
#include <QModelIndex>

class QFileSystemModel;
class QPushButton;
class QTreeView;

class TFormChampFldrNewNew : public QDialog {
  public:
    explicit TFormChampFldrNewNew(QWidget* parent = nullptr);

    // After OK: the chosen folder, or empty when the selection is no folder of the file system.
    QString getDirectory() const;
    // Makes the folder of that path the selection (used after "New Folder"; tests start here).
    void goToPath(const QString& path);

    void BitBtnNewClick();
    void BitBtnOkClick();

    QTreeView* StShellTreeView1;
    QPushButton* BitBtnNew;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QModelIndex selectedItem() const;

    QFileSystemModel* model_;
    bool shownBefore_ = false;
};
