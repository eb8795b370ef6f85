/*
 * Sets up the fixed-size, read-only grids and the OK, Cancel and Help row of pick dialogs.
 */
#include "ui/pickgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "ui/griddelegate.h"

int setUpPickGrid(QTableWidget* grid, std::span<const int> columnWidths, int rowHeight, int visibleRows) {
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setItemDelegate(new TOddRowDelegate(grid));
    // The vertical scroll bar is always on, so its width counts; e.g. frame 1, scroll bar 16 and
    // columns 100 and 50 give 2 + 16 + 150 = 168 pixels.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c) {
        grid->setColumnWidth(c, columnWidths[c]);
        width += columnWidths[c];
    }
    // The last column stretches over any width the other columns leave.
    grid->horizontalHeader()->setStretchLastSection(true);
    // Room for the header and exactly visibleRows rows of the fixed height.
    const int height =
        2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() + visibleRows * rowHeight;
    grid->setFixedSize(width, height);
    return height;
}

PickButtons makePickButtons(QWidget* dialog) {
    PickButtons buttons{};
    buttons.ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons.ok->setObjectName(QStringLiteral("BitBtnOk"));
    // OK is the default button, so Enter presses it; the object names let tests find the buttons.
    buttons.ok->setDefault(true);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    buttons.cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons.help = new QPushButton(QStringLiteral("Help"), dialog);
    buttons.help->setObjectName(QStringLiteral("BitBtnHelp"));
    // The layout has no parent; the caller must add it to the dialog's layout.
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.help);
    return buttons;
}
