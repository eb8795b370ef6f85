#pragma once
// The splash window that start-up shows while it loads: the picture, the product title and credit
// line, the version lines, the current step in its status bar and a progress bar. It refuses every
// close request: only start-up hides it.
#include <QWidget>

#include "app/versioninfo.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

class TFormSplash : public QWidget {
  public:
    explicit TFormSplash(QWidget* parent = nullptr);

    void setVersionInfo(const char* version, const char* date, const char* time);
    // The start-up step shown in the status bar.
    void setStatusText(const QString& text);
    QString statusText() const;
    // One step of the progress bar.
    void stepIt();
    // Shows, then paints at once (start-up does not run the event loop yet).
    void showAndPaint();
    void repaintNow();

    const TVersionFields& versionFields() const { return fields_; }

    QLabel* Image1;
    QLabel* LblTitle;
    QLabel* LblCredit;
    QLabel* Label3;
    QLabel* Label4;
    QStatusBar* StatusBar1;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;
    QTimer* Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormClick();
    void BitBtn1Click();
    void Timer1Timer();
    TVersionFields fields_;
};
