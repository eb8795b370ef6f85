#pragma once
// The competitor grids of the competitors and skater-information pages: read-only, whole rows
// selected, the column titles in the header row, odd rows drawn red on yellow, and rows high enough
// for the page's font.
#include <initializer_list>
#include <utility>

#include <QString>

class QTableWidget;
class QWidget;

// Creates the grid as a child of parent, named objectName.
QTableWidget* createCompetitorGrid(QWidget* parent, const char* objectName);
// Sets the columns: (title, width in pixels) each; the second column, the name, also takes the room
// the grid has beyond their widths.
void setCompetitorGridColumns(QTableWidget* grid, std::initializer_list<std::pair<const char*, int>> columns);
// The text of a cell (Qt row and column), creating the item when needed.
void setGridCell(QTableWidget* grid, int row, int column, const QString& text);
QString gridCell(const QTableWidget* grid, int row, int column);
// Makes the Qt row current without the grid's click handling seeing it as the operator's choice
// (the caller blocks its own handler).
void selectGridRow(QTableWidget* grid, int row);
