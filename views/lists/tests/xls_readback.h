/*
 * Runs the read-back script under python3 on a written workbook and parses the tab-separated text
 * file it leaves beside the workbook into a ReadBack. Each "sheet" line adds a sheet name, and
 * only the first such line sets the row count. Only "cell" lines of sheet 0 are kept, keyed by
 * (row, column). The text and number accessors return a marker string rather than failing when a
 * cell is missing or has the other type, so an EXPECT_EQ shows the mismatch. Reader warnings
 * become test failures.
 */
#pragma once
// A spreadsheet file as python3-xlrd reads it (through the read-back script of the workbook writer's
// tests): the sheet names and every cell with its type.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/process.h"

struct SheetCell {
    std::string type;   // "text" or "number"
    std::string value;  // UTF-8
};

struct ReadBack {
    std::vector<std::string> sheets;
    std::map<std::pair<int, int>, SheetCell> cells;  // of sheet 0, by (row, column)
    // Counts the header row too, so a sheet with five data rows reports six.
    int rows = 0;

    const SheetCell* at(int row, int column) const {
        auto it = cells.find({row, column});
        return it == cells.end() ? nullptr : &it->second;
    }
    std::string text(int row, int column) const {
        const SheetCell* c = at(row, column);
        return c != nullptr && c->type == "text" ? c->value : "<no text cell>";
    }
    std::string number(int row, int column) const {
        const SheetCell* c = at(row, column);
        return c != nullptr && c->type == "number" ? c->value : "<no number cell>";
    }
};

inline ReadBack readSpreadsheet(const std::string& path) {
    ReadBack book;
    const std::string out = path + ".txt";
    int status = -1;
    EXPECT_TRUE(RunAndWait({"/usr/bin/python3", XLS_READER, path, out}, status));
    EXPECT_EQ(status, 0) << "the reader refused " << path;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) {
            f.push_back(field);
        }
        // getline on a stringstream drops a final empty field, so a line ending in a tab gets it
        // back; "cell 0 1 2 text" followed by a tab yields six fields with an empty value.
        if (line.size() > 0 && line.back() == '\t') {
            f.push_back("");
        }
        if (f.size() >= 4 && f[0] == "sheet") {
            book.sheets.push_back(f[1]);
            if (book.sheets.size() == 1) {
                book.rows = std::stoi(f[2]);
            }
        } else if (f.size() >= 5 && f[0] == "cell" && f[1] == "0") {
            book.cells[{std::stoi(f[2]), std::stoi(f[3])}] = SheetCell{f[4], f.size() > 5 ? f[5] : ""};
        } else if (!f.empty() && f[0] == "warning") {
            ADD_FAILURE() << "reader warning: " << line;
        }
    }
    return book;
}
