#pragma once
// The grid of a dialog that picks one row from a list (a competition, a competitor).
#include <span>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

// Sets the grid up for picking: whole rows, one at a time, nothing edited, no row numbers, the
// vertical scroll bar always there and no horizontal one, odd rows drawn as on every grid, the columns
// at their widths and the last one taking what is left. The grid keeps one size: as wide as its
// columns and as high as its header and visibleRows whole rows, so that no row is ever cut. Returns
// that height.
int setUpPickGrid(QTableWidget* grid, std::span<const int> columnWidths, int rowHeight, int visibleRows);

// The buttons under the grid: OK (the default), Cancel and Help, at the right of their row.
struct PickButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
    QHBoxLayout* row;
};
PickButtons makePickButtons(QWidget* dialog);
