#pragma once
// "Backup Competition": the operator moves competitions of the championship folder from the list of
// available ones to the list to back up, and OK writes them into a zip archive of his choice.
#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

class TFrmDlgBackup : public QDialog {
  public:
    explicit TFrmDlgBackup(QWidget* parent = nullptr);

    void FormShow();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    static void moveSelected(QListWidget* from, QListWidget* to);
    static void moveAll(QListWidget* from, QListWidget* to);
    void setItem(QListWidget* list, int index);
    void setButtons();

    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QPushButton* OKBtn;
    QProgressBar* ProgressBar1;
    std::string championship_;
};
