#pragma once
// The two information pages that the main window docks into its data pane when there is no page to
// show: "This page is currently not available" for a node without a page, "Information" when no node
// is selected. They have no behaviour of their own.
#include "ui/datapage.h"

class QLabel;

class TFormLogo : public TDataPage {
  public:
    TFormLogo(const char* name, const char* caption);
    QLabel* Label1;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TFormLogoBlur : public TFormLogo {
  public:
    TFormLogoBlur() : TFormLogo("FormLogoBlur", "This page is currently not available") {}
};

class TFormLogoInfo : public TFormLogo {
  public:
    TFormLogoInfo() : TFormLogo("FormLogoInfo", "Information") {}
};
