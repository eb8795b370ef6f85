#include "ui/datapage.h"

TDataPage::TDataPage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // Pages are created hidden; the main window shows the one whose node is selected.
    setVisible(false);
}
