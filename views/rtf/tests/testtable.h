/*
 * Test doubles for the renderer. Caption returns the text, alignment and font size it was built
 * with. GridTable answers every table query from public vectors that a test fills in before
 * rendering. Header, footer and body font sizes are fixed at 90, 80 and 100, and placement sets
 * the table alignment. Every index goes through at(), so a query outside the filled vectors throws
 * std::out_of_range.
 */
#pragma once
// A table container answering from a grid of texts, for the renderer tests.
#include <string>
#include <utility>
#include <vector>

#include "views/data/tabledata.h"
#include "views/data/textdata.h"

class Caption : public TTextDataContainer {
  public:
    Caption(std::string text, char alignment = TDC_ALIGN_CENTER, int size = 144)
        : text_(std::move(text)), alignment_(alignment), size_(size) {}
    char getAlignment() const override { return alignment_; }
    void getText(std::string& text) const override { text = text_; }
    int getFontSize() const override { return size_; }

  private:
    std::string text_;
    char alignment_;
    int size_;
};

class GridTable : public TTblDtaCntainr {
  public:
    // A cell's lines are separated by '\n'.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header;
    std::vector<std::string> footer;
    char placement = TDC_ALIGN_CENTER;

    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 80; }
    char getTableAlignment() const override { return placement; }
    int getBodyFontSize() const override { return 100; }
    int getCellLines(int column, int row) const override {
        return static_cast<int>(lines(column, row).size());
    }
    void getCellData(std::string& text, int column, int row, int line) const override {
        text = lines(column, row).at(line);
    }
    void getHeaderData(int column, std::string& text) const override { text = header.at(column); }
    void getFooterData(int column, std::string& text) const override { text = footer.at(column); }

  private:
    // Splits the cell at each '\n' on every call: "a\nb" gives {"a", "b"}, "a\n" gives {"a", ""},
    // and an empty cell gives one empty line, so getCellLines never returns less than 1.
    std::vector<std::string> lines(int column, int row) const {
        std::vector<std::string> result;
        // The grid is stored row first, although the interface passes the column first.
        const std::string& text = cells.at(row).at(column);
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            result.push_back(text.substr(start, end - start));
        }
        result.push_back(text.substr(start));
        return result;
    }
};
