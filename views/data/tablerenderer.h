#pragma once
// What every table renderer (screen, printer, rich text) offers its lists: draw one table container.
#include "views/data/tabledata.h"

// Where a renderer has laid out one column of a table, in twips: its left and right edges, its centre
// and its width. A cell's text is set at the left edge, the right edge or the centre by its alignment.
struct ColumnPosition {
    int left = 0;
    int right = 0;
    int centre = 0;
    int width = 0;
};

class TIRenderTable {
  public:
    virtual ~TIRenderTable() = default;
    virtual void draw(const TTblDtaCntainr& table) = 0;
};
