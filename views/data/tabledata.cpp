/*
 * Stores and answers the column table of a list's table container. A read outside the stored
 * columns answers zero width and left alignment and never touches the fixed array.
 */
#include "views/data/tabledata.h"

void TTblDtaCntainr::addColumn(int width, char alignment) {
    if (columnCount_ < 0 || columnCount_ >= kMaxColumns) {
        return;
    }
    columns_[columnCount_].width = width;
    columns_[columnCount_].alignment = alignment;
    ++columnCount_;
}

int TTblDtaCntainr::getColumnWidth(int column) const {
    if (column < 0 || column >= columnCount_) {
        return 0;
    }
    return columns_[column].width;
}

char TTblDtaCntainr::getColumnAlignment(int column) const {
    if (column < 0 || column >= columnCount_) {
        return TDC_ALIGN_LEFT;
    }
    return columns_[column].alignment;
}
