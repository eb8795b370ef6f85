#pragma once
// The individual score sheet: a window beside the main window with every mark line and sum line of
// one competitor. It holds no data of its own; each updateForm reads the competition anew.
#include <QWidget>

#include "forms/models/viewmarks_rows.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;
class _Competition;

class TFormGDS : public QWidget {
  public:
    static constexpr int kColumns = 13;
    static constexpr int kRows = 18;  // the title row and rows 1..17

    explicit TFormGDS(QWidget* parent = nullptr);
    ~TFormGDS() override;

    // Fills caption, header and grid for competitor (1-based); does not show the window. A competition
    // the championship has not loaded only resets the caption; a competitor outside 1..count leaves
    // header and rows as they were.
    void updateForm(_Competition* pComp, int competitor);

    // The text of the grid's cell, counted as the sheet counts it: row 0 is the title row.
    QString cellText(int column, int row) const;

    void SpeedButton1Click();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void setCell(int column, int row, const QString& text);
    void setRow(int row, const ViewMarksRow& cells);

    QLabel* LabelNumber;
    QLabel* LabelName1;
    QLabel* LabelName2;
    QLabel* LabelNation1;
    QLabel* LabelNation2;
    QLabel* LabelAssociation;
    QToolButton* SpeedButton1;
    QCheckBox* ChkBx1Compulsory;
    QCheckBox* ChkBx2Short;
    QCheckBox* ChkBx3Long;
    QTabWidget* PageControl1;
    QTableWidget* StringGrid1;
    QPlainTextEdit* Memo1;
};

// The one score sheet: the last one created, until it is destroyed.
extern TFormGDS* FormGDS;
