#pragma once
// The about window: picture, product title, credit line and version lines; shown modally, a click
// anywhere on it ends it with OK.
#include <QDialog>

#include "app/versioninfo.h"

class QLabel;

class TFormAbout : public QDialog {
  public:
    explicit TFormAbout(QWidget* parent = nullptr);
    void setVersionInfo(const char* version, const char* date, const char* time);
    const TVersionFields& versionFields() const { return fields_; }

    QLabel* Image1;
    QLabel* LblTitle;
    QLabel* LblCredit;
    QLabel* Label3;
    QLabel* Label4;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Image1Click();
    TVersionFields fields_;
};
