#include "ui/pickgrid.h"

#include <QHeaderView>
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
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c) {
        grid->setColumnWidth(c, columnWidths[c]);
        width += columnWidths[c];
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    const int height =
        2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() + visibleRows * rowHeight;
    grid->setFixedSize(width, height);
    return height;
}
