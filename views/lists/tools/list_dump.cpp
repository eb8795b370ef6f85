// list_dump: prints a list of a competition as its containers answer it, and writes its spreadsheet
// export. A tool of the tests, installed nowhere.
//
//   list_dump --folder DIR --competition FILE --list NAME [--result N] [--part P] [--page K]
//             [--rtf OUT] [--xls OUT]
//
// NAME: order, competitors, jury, result, placemarks, points, tov, award1, award2, award3, marks,
// diplomas. --part is the skating-order part 1..3 (default 1), --result the result type 1..6 (place
// marks also 7..10 for a single figure; default 1), --page the mark list's page from 1 (default 1).
//
// Output, UTF-8: each caption's text on a line of its own; each table as its header row (when it has
// one) and its body rows, one row a line, cells separated by a tab, the lines of a cell joined by
// " | " (empty trailing lines left out); a blank line after each table. A list that cannot be selected
// prints why on stderr and exits 1; bad arguments exit 2.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/text/vocabulary.h"
#include "platform/text/codepage.h"
#include "views/lists/ceremonylist.h"
#include "views/lists/competitorlist.h"
#include "views/lists/jurylist.h"
#include "views/lists/marklist.h"
#include "views/lists/orderlist.h"
#include "views/lists/pointslist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tovlist.h"
#include "views/lists/xlsexport.h"
#include "views/rtf/rtfjury.h"
#include "views/rtf/rtfrender.h"
#include "views/rtf/rtfresult.h"
#include "views/rtf/rtfstartorder.h"
#include "views/rtf/rtfutil.h"

namespace {

// Prints the reason and the usage line on stderr and returns 2, the exit code for bad arguments,
// so callers can write "return usage(...)".
int usage(const char* why) {
    std::fprintf(stderr, "list_dump: %s\n", why);
    std::fprintf(stderr,
                 "usage: list_dump --folder DIR --competition FILE --list NAME [--result N] [--part P] "
                 "[--page K] [--rtf OUT] [--xls OUT]\n");
    return 2;
}

// Joins a cell's lines with " | " and leaves out trailing empty lines: separators gather in
// pending and are written only before a later non-empty line. For example, the lines "A", "", "B",
// "" give "A |  | B".
std::string cellText(const TTblDtaCntainr& table, int column, int row) {
    const int lines = table.getCellLines(column, row);
    std::string joined;
    std::string pending;
    for (int line = 0; line < lines; line++) {
        std::string text;
        table.getCellData(text, column, row, line);
        if (line > 0) {
            pending += " | ";
        }
        if (!text.empty()) {
            joined += pending + text;
            pending.clear();
        }
    }
    // The cp1252 to UTF-8 conversion is done once, on the joined text.
    return cp1252ToUtf8(joined);
}

void printTable(const TTblDtaCntainr& table) {
    const int columns = table.getColumnCount();
    // A header row is printed only when the table declares one; the empty printf after the body
    // gives the blank line that separates tables.
    if (table.hasHeader()) {
        for (int c = 0; c < columns; c++) {
            std::string text;
            table.getHeaderData(c, text);
            std::printf("%s%s", c > 0 ? "\t" : "", cp1252ToUtf8(text).c_str());
        }
        std::printf("\n");
    }
    for (int r = 0; r < table.getRowCount(); r++) {
        for (int c = 0; c < columns; c++) {
            std::printf("%s%s", c > 0 ? "\t" : "", cellText(table, c, r).c_str());
        }
        std::printf("\n");
    }
    std::printf("\n");
}

// Walks the items in the content's own order: an item with a caption pointer becomes one caption
// line, and any other item is printed as a table.
void printContent(const lists::ListContent& content) {
    for (const lists::ListItem& item : content.items()) {
        if (item.caption != nullptr) {
            std::printf("%s\n", cp1252ToUtf8(lists::textOf(*item.caption)).c_str());
        } else {
            printTable(*item.table);
        }
    }
}

// The list's rich-text document as its copy command makes it: the writers of the skating order,
// panel, result and place marks, the renderers of the list containers for every other list.
std::string richText(const std::string& name, const lists::ListContent& content, _Competition* pComp,
                     int part, int result) {
    std::string doc;
    // Holds the competition's critical section until the function returns, covering both the
    // dedicated writers and the renderers below.
    _Competition::CriticalSection lock(pComp);
    if (name == "order") {
        RtfStartingOrder(doc, pComp, part);
        return doc;
    }
    if (name == "jury") {
        RtfJuryList(doc, pComp);
        return doc;
    }
    if (name == "result" || name == "placemarks") {
        if (name == "result") {
            // For these two lists, result is the result type number the writer is given.
            RtfResultList(doc, pComp, result);
        } else {
            RtfMarksResultList(doc, pComp, result);
        }
        return doc;
    }
    // Item 0 is drawn through content.caption(), so both renderer loops below start their tables
    // at item 1.
    const auto& items = content.items();
    RtfClearBuffer(doc);
    if (name.rfind("award", 0) == 0) {
        // award1, award2 and award3 share this layout. Only award3 gets the column gap of 30 and
        // ends without the closing paragraph the other two get.
        const bool european = name == "award3";
        RtfBeginDocumentF3(doc);
        RtfFontTable(doc);
        RtfInfoBlock(doc, kRtfAuthor);
        RtfParagraphFont(doc, 100);
        RtfParagraphEnd(doc);
        TRenderTextRtf3 text;
        text.setBuffer(doc);
        text.draw(content.caption(), true);
        RtfParagraphFont(doc, 80);
        RtfParagraphEnd(doc);
        TRenderTableRtf3 table;
        table.setUnitDivisor(12);
        table.setColumnGap(european ? 30 : 10);
        table.setBuffer(doc);
        for (size_t i = 1; i < items.size(); i++) {
            // Consecutive tables are separated by an empty paragraph in font size 80.
            if (i > 1) {
                RtfParagraphFont(doc, 80);
                RtfParagraphEnd(doc);
            }
            table.draw(*items[i].table);
        }
        if (european) {
            RtfEndDocument(doc);
        } else {
            RtfEndDocumentPar(doc);
        }
        return doc;
    }
    const bool marks = name == "marks";
    RtfBeginDocument(doc);
    RtfFontTableAndParagraph(doc);
    TRenderTextRtf text;
    text.setBuffer(doc);
    text.draw(content.caption(), true);
    TRenderTableRtf table;
    // The mark list uses divisor 18 and gap 100, the table of victories divisor 12, and every
    // other list divisor 10 with gap 30.
    table.setUnitDivisor(marks ? 18 : name == "tov" ? 12 : 10);
    table.setColumnGap(marks ? 100 : 30);
    table.setBuffer(doc);
    // The mark list: an empty 9-point paragraph after each table and one more after each competitor.
    const auto* page = dynamic_cast<const lists::MarkListPageContent*>(&content);
    // Counts the tables each competitor takes on a mark-list page: with 7 items and 2 competitors
    // it is (7 - 1) / 2 = 3, so the extra paragraph follows tables 3 and 6. For other content it
    // is 1, but the paragraphs are written only for marks.
    const size_t perCompetitor =
        page != nullptr && !page->competitors().empty() ? (items.size() - 1) / page->competitors().size() : 1;
    for (size_t i = 1; i < items.size(); i++) {
        table.draw(*items[i].table);
        if (marks) {
            doc += "\\pard\\plain \\fs18 \\par";
            if (i % perCompetitor == 0) {
                doc += "\\pard\\plain \\fs18 \\par";
            }
        }
    }
    RtfEndDocument(doc);
    return doc;
}

// The defaults of result, part and page are all 1, matching the usage text; empty rtf and xls mean
// that output is not written.
struct Options {
    std::string folder;
    std::string competition;
    std::string list;
    int result = 1;
    int part = 1;
    int page = 1;
    std::string rtf;
    std::string xls;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Every option takes a value, so arguments are consumed in pairs; an option given last without
    // a value is a usage error.
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage(("missing value after " + arg).c_str());
        }
        const std::string value = argv[++i];
        // Only std::stoi can throw in this block; its invalid or out-of-range exceptions are
        // reported as "not a number" with exit 2.
        try {
            if (arg == "--folder") {
                o.folder = value;
            } else if (arg == "--competition") {
                o.competition = value;
            } else if (arg == "--list") {
                o.list = value;
            } else if (arg == "--result") {
                o.result = std::stoi(value);
            } else if (arg == "--part") {
                o.part = std::stoi(value);
            } else if (arg == "--page") {
                o.page = std::stoi(value);
            } else if (arg == "--rtf") {
                o.rtf = value;
            } else if (arg == "--xls") {
                o.xls = value;
            } else {
                return usage(("unknown option " + arg).c_str());
            }
        } catch (const std::exception&) {
            return usage(("not a number: " + value).c_str());
        }
    }
    if (o.folder.empty() || o.competition.empty() || o.list.empty()) {
        return usage("--folder, --competition and --list are needed");
    }
    // A relative competition path is resolved against --folder; a missing or non-regular file is a
    // bad argument (exit 2).
    std::filesystem::path file(o.competition);
    if (file.is_relative()) {
        file = std::filesystem::path(o.folder) / file;
    }
    if (!std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "list_dump: no competition file %s\n", file.string().c_str());
        return 2;
    }

    InitBuiltInTables();
    _Championship* champ = getChampionship();
    // The championship's home is set to the folder before the load. The competition is used only
    // if the load reports success and it can become the current competition; otherwise the tool
    // exits 1.
    champ->setChampHome(o.folder.c_str());
    byte loaded = 0;
    const int index = champ->loadCompetition(file.string().c_str(), &loaded);
    _Competition* pComp = nullptr;
    if (loaded != 0 && champ->setCurrentCompetition(index)) {
        champ->getCurrentCompetition(&pComp);
    }
    if (pComp == nullptr) {
        std::fprintf(stderr, "list_dump: the competition could not be loaded\n");
        return 1;
    }

    // Any exception from building lists, writing rich text or exporting ends the run with its
    // message and exit 1.
    try {
        std::unique_ptr<lists::ListContent> content;
        // Unlike usage(), refusals exit 1: the arguments were valid but the list cannot be
        // selected.
        auto refuse = [](const char* why) {
            std::fprintf(stderr, "list_dump: %s\n", why);
            return 1;
        };
        const std::string& name = o.list;
        if (name == "order") {
            if (!lists::canSelectOrder(pComp, o.part)) {
                return refuse("the part is not skated or its skating order is empty");
            }
            content = std::make_unique<lists::OrderListContent>(pComp, *segmentOfNumber(o.part));
        } else if (name == "competitors") {
            if (!lists::canSelectAlways(pComp)) {
                return refuse("the competition is of a kind the program does not know");
            }
            content = std::make_unique<lists::CompetitorListContent>(pComp);
        } else if (name == "jury") {
            if (!lists::canSelectJury(pComp)) {
                return refuse("the panel has no odd number of judges from 1 to 9");
            }
            content = std::make_unique<lists::JuryListContent>(pComp);
        } else if (name == "result" || name == "placemarks") {
            const bool placemarks = name == "placemarks";
            // A result list accepts only types 1 to 6, while place marks also accept 7 to 10;
            // hasResultList decides whether the competition has that result.
            if ((!placemarks && o.result > 6) || !lists::hasResultList(pComp, o.result)) {
                return refuse("the competition has no such result");
            }
            content = std::make_unique<lists::ResultPageContent>(pComp, o.result, placemarks);
        } else if (name == "points") {
            const std::optional<ResultType> type = totalledResultTypeOfNumber(o.result);
            if (!type || !lists::canSelectResultType(pComp, *type)) {
                return refuse("the competition has no such result");
            }
            content = std::make_unique<lists::PointsListContent>(pComp, *type);
        } else if (name == "tov") {
            const std::optional<ResultType> type = totalledResultTypeOfNumber(o.result);
            if (!type || !lists::canSelectResultType(pComp, *type)) {
                return refuse("the competition has no such result");
            }
            content = std::make_unique<lists::TovListContent>(pComp, *type);
        } else if (name == "award1" || name == "award2" || name == "award3") {
            const std::optional<ResultType> type = totalledResultTypeOfNumber(o.result);
            if (!type || !lists::canSelectResultType(pComp, *type)) {
                return refuse("the competition has no such result");
            }
            // award1 to award3 map to the Ceremony values 1 to 3 through the last digit of the
            // name.
            const auto form = static_cast<lists::Ceremony>(name.back() - '0');
            content = std::make_unique<lists::CeremonyListContent>(pComp, *type, form);
        } else if (name == "marks") {
            if (!lists::canSelectAlways(pComp)) {
                return refuse("the competition is of a kind the program does not know");
            }
            MarkListPaging paging;
            paging.paginate(pComp, kMarkListPreviewLines);
            // A page above the count is refused only when paging found pages, so a competition
            // without pages still prints "page 1 of 0".
            if (o.page < 1 || (o.page > paging.pageCount() && paging.pageCount() > 0)) {
                return refuse("no such page");
            }
            std::printf("page %d of %d\n", o.page, paging.pageCount());
            content =
                std::make_unique<lists::MarkListPageContent>(pComp, o.page - 1, paging.skatersPerPage());
        } else if (name != "diplomas") {
            return usage(("unknown list " + name).c_str());
        }
        // The rich text is written before anything is printed, so a refusal here leaves stdout
        // empty.
        if (!o.rtf.empty()) {
            if (!content) {
                return refuse("this list has no rich text");
            }
            std::ofstream out(o.rtf, std::ios::binary);
            out << RtfFileText(richText(name, *content, pComp, o.part, o.result));
            // flush returns the stream, and its failure state covers both the open and the write;
            // either one ends with exit 1.
            if (!out.flush()) {
                return refuse(("cannot write " + o.rtf).c_str());
            }
        }
        if (content) {
            printContent(*content);
            content.reset();  // leaves the competition's lock before the export takes it again
        }
        // Only order, jury, result and diplomas have exports. Any other list is refused here with
        // exit 1 after its content has already been printed.
        if (!o.xls.empty()) {
            if (name == "order") {
                ExportOrderAsXLS(pComp, o.xls.c_str(), o.part);
            } else if (name == "jury") {
                ExportJuryAsXLS(pComp, o.xls.c_str());
            } else if (name == "result") {
                ExportResultAsXLS(pComp, o.xls.c_str(), o.result);
            } else if (name == "diplomas") {
                ExportAsExcelForDiplomes(pComp, o.xls.c_str());
            } else {
                return refuse("this list has no spreadsheet export");
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "list_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
