#pragma once
// What every table renderer (screen, printer, rich text) offers its lists: draw one table container.
#include "views/data/tabledata.h"

class TIRenderTable {
  public:
    virtual ~TIRenderTable() = default;
    virtual void draw(const TTblDtaCntainr& table) = 0;
};
