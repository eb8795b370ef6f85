#pragma once
// How every grid of the program draws its cells: odd data rows in red text on yellow (a selected cell
// keeps the selection colour behind the red), texts 2 pixels from the left edge, vertically centred
// and clipped. A page installs it once on its grid:
//     grid->setItemDelegate(new TOddRowDelegate(grid));
// "Odd" counts rows as the old grids did, with their fixed header row as row 0: the first data row
// (Qt row 0 under a QHeaderView) is row 1 and odd. A grid without a header row passes fixedRows 0.
// A right or centred TextAlignmentRole of an item is honoured.
#include <QStyledItemDelegate>

class QPainter;
class QTableWidget;

bool isOddDataRow(int qtRow, int fixedRows = 1);

class TOddRowDelegate : public QStyledItemDelegate {
  public:
    // plainColumnsFrom: columns from this one on keep the grid's own colours (-1: none do).
    explicit TOddRowDelegate(QObject* parent = nullptr, int fixedRows = 1, int plainColumnsFrom = -1);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    int fixedRows_;
    int plainColumnsFrom_;
};

// Cell alignment as the old drawing routine numbers it.
enum TCellAlign { caLeft = 0, caRight = 1, caCentre = 2 };

// Fills the rectangle with the painter's current brush and draws the text in its current pen and
// font: without word wrap on one line, vertically centred, 2 pixels from the left or right edge or
// centred; with word wrap broken at words (and aligned as asked). Clipped to the rectangle.
void drawGridCellText(QPainter& painter, const QRect& rect, const QString& text, int alignment,
                      bool wordWrap);
// The same with the text of the grid's cell (column, row).
void drawGridCellText(QPainter& painter, const QTableWidget& grid, const QRect& rect, int column, int row,
                      int alignment, bool wordWrap);
