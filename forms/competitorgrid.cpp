/*
 * Provides helpers for read-only competitor tables. They create a table that selects one whole row
 * at a time and define its columns, with column 1 stretching to take the spare width. They also
 * write and read cell text and select a row by number.
 */
#include "forms/competitorgrid.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include "ui/griddelegate.h"

namespace {
// The column that stretches; every other column keeps its given width but can be resized by the
// user.
constexpr int kNameColumn = 1;
}  // namespace

QTableWidget* createCompetitorGrid(QWidget* parent, const char* objectName) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // The old grids had 15-pixel rows; a larger font must not be cut.
    const int rowHeight = std::max(15, QFontMetrics(grid->font()).height() + 4);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setItemDelegate(new TOddRowDelegate(grid));
    return grid;
}

void setCompetitorGridColumns(QTableWidget* grid,
                              std::initializer_list<std::pair<const char*, int>> columns) {
    // For example, widths 40, 200 and 60 give a minimum width of 300 plus twice the frame plus 20
    // pixels.
    grid->setColumnCount(static_cast<int>(columns.size()));
    int column = 0;
    int width = 0;
    for (const auto& [title, pixels] : columns) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromLatin1(title)));
        grid->setColumnWidth(column, pixels);
        // The name column takes what room the page has beyond the others: long couple names.
        grid->horizontalHeader()->setSectionResizeMode(
            column, column == kNameColumn ? QHeaderView::Stretch : QHeaderView::Interactive);
        width += pixels;
        ++column;
    }
    grid->setMinimumWidth(width + 2 * grid->frameWidth() + 20);  // room for the scroll bar
}

// The item is created on the first write to a cell and reused after that.
void setGridCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem();
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// An empty cell reads as an empty QString.
QString gridCell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Rows outside 0..rowCount-1 are ignored. Otherwise column 0 of the row becomes current and is
// scrolled into view.
void selectGridRow(QTableWidget* grid, int row) {
    if (row >= 0 && row < grid->rowCount()) {
        grid->setCurrentCell(row, 0);
        grid->scrollTo(grid->model()->index(row, 0));
    }
}
