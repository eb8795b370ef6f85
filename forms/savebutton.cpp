/*
 * Builds a row holding only a stretch and a disabled Save button, appends it to the given layout
 * and returns the button, so the page can connect and enable it.
 */
#include "forms/savebutton.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton* addSaveButtonRow(QWidget* page, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* button = new QPushButton(QStringLiteral("Save"), page);
    button->setObjectName(QStringLiteral("BitBtnSave"));
    button->setEnabled(false);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}
