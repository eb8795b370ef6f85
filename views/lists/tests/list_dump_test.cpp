// The list_dump tool on a competition file: what it prints, what it refuses, the export it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/sys/process.h"
#include "views/lists/tests/list_fixture.h"
#include "views/lists/tests/xls_readback.h"

namespace {

// `status` starts at -1 and keeps it if `RunAndWait` never writes it.
struct DumpRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The file is read in binary so the bytes come back unchanged; a missing file gives an empty
// string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs list_dump with the arguments, its output kept in files of the folder.
DumpRun listDump(const std::string& folder, const std::vector<std::string>& args) {
    // Run in the folder: the copy of some lists also leaves roller.rtf in the current folder.
    std::vector<std::string> argv = {"/bin/sh", "-c", "cd \"$DIR\" && \"$0\" \"$@\" >\"$OUT\" 2>\"$ERR\"",
                                     LIST_DUMP};
    // Inside the `-c` script `LIST_DUMP` is `$0` and these arguments are `$@`, so each reaches the
    // tool as one word without quoting.
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = folder + "/dump.out";
    const std::string err = folder + "/dump.err";
    // The paths reach the script through the environment rather than its text, so quotes or spaces
    // in the folder need no escaping. Each run overwrites them.
    setenv("OUT", out.c_str(), 1);
    setenv("ERR", err.c_str(), 1);
    setenv("DIR", folder.c_str(), 1);
    DumpRun run;
    EXPECT_TRUE(RunAndWait(argv, run.status));
    // The files are read only after the process has ended, so they are complete.
    run.out = fileText(out);
    run.err = fileText(err);
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream in(text);
    std::string line;
    // A blank line inside the text becomes an empty element, while a final newline adds none:
    // "a\n\nb\n" gives "a", "", "b".
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

class ListDump : public ::testing::Test {
  protected:
    // A pairs competition with four judges, only the long part and three competitors. Competitor
    // 1's first name is written as the single byte 0xF6 for ö, which the output must show as UTF-8
    // (C3 B6).
    ListDump() : competition_({CK_Pairs, 6, 4, false, false, true, 3, 0}) {
        writeField(competition_.competitors()[0].Names[0], "J\xF6rg");
        competition_.skateAndCalculate();
    }
    DumpRun dump(std::vector<std::string> args) {
        // The file options go first, so the test's own arguments follow them.
        args.insert(args.begin(), {"--folder", competition_.folder(), "--competition", "DATA001B.ROL"});
        return listDump(competition_.folder(), args);
    }
    ListCompetition competition_;
};

TEST_F(ListDump, PrintsCaptionAndRowsAsUtf8) {
    const DumpRun run = dump({"--list", "result", "--result", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[0], "Free Skating \xC2\xB7 Result Long Programme / Result Long Programme");
    // Four judges give three judge columns, the largest odd number not above four.
    EXPECT_EQ(out[1], "\tName\tNation\t\tPoints\tM.V.\tRule\t1\t2\t3");
    // Three ranked pairs: the place, both names joined, both nations.
    EXPECT_EQ(out[2].substr(0, 2), "1\t");
    // The row is searched for rather than indexed because competitor 1's place follows from the
    // computed marks.
    EXPECT_NE(run.out.find("J\xC3\xB6rg | Partner 1\tN1 | P1"), std::string::npos) << run.out;
}

TEST_F(ListDump, RefusesWhatCannotBeSelectedAndExportsWhatCan) {
    DumpRun run = dump({"--list", "jury"});
    // A refused selection exits with 1 and an unknown list name with 2; four judges make the jury
    // list refused.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("odd number of judges"), std::string::npos) << run.err;
    run = dump({"--list", "order", "--part", "1"});
    EXPECT_EQ(run.status, 1);
    run = dump({"--list", "tov", "--result", "2"});
    EXPECT_EQ(run.status, 1);
    run = dump({"--list", "bogus"});
    EXPECT_EQ(run.status, 2);
    run = dump({"--list", "points", "--result", "3", "--xls", competition_.folder() + "/points.xls"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no spreadsheet export"), std::string::npos) << run.err;

    const std::string xls = competition_.folder() + "/order.xls";
    run = dump({"--list", "order", "--part", "3", "--xls", xls});
    ASSERT_EQ(run.status, 0) << run.err;
    // One more line than the table's own rows: the tool ends the list with a blank line.
    EXPECT_EQ(lines(run.out).size(), 1u + 1u + 3u + 1u);  // caption, header, three rows, blank line
    const ReadBack book = readSpreadsheet(xls);
    ASSERT_EQ(book.sheets, std::vector<std::string>{"Order"});
    EXPECT_EQ(book.rows, 4);
}

TEST_F(ListDump, WritesEveryListsRichTextReadableByAnotherReader) {
    // An odd judge count makes the jury list selectable. It is saved because `list_dump` reads the
    // file.
    competition_.kda()->JudgeCount = 3;
    ASSERT_EQ(competition_.comp()->save(), ROLDRV_OK);
    for (const char* list : {"order", "competitors", "jury", "result", "placemarks", "points", "tov",
                             "award1", "award2", "award3", "marks"}) {
        SCOPED_TRACE(list);
        const std::string rtf = competition_.folder() + "/" + list + ".rtf";
        const DumpRun run = dump({"--list", list, "--part", "3", "--result", "3", "--rtf", rtf});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string doc = fileText(rtf);
        // `rfind` from position 0 only matches at the start, so this checks that the document
        // begins with the header.
        EXPECT_EQ(doc.rfind("{\\rtf1", 0), 0u);
        // unrtf turns the document into plain text: a competitor's (or judge's) name is there.
        const std::string text = competition_.folder() + "/" + list + ".txt";
        int status = -1;
        ASSERT_TRUE(
            RunAndWait({"/bin/sh", "-c", "unrtf --text \"$0\" >\"$1\" 2>/dev/null", rtf, text}, status));
        ASSERT_EQ(status, 0);
        // Skater 2 rather than Skater 1, whose first name the fixture replaced; the jury list
        // shows judges instead.
        const std::string expected = std::string(list) == "jury" ? "Judge 1" : "Skater 2";
        EXPECT_NE(fileText(text).find(expected), std::string::npos) << fileText(text);
    }
    // The diploma list is refused even with an RTF target.
    EXPECT_EQ(dump({"--list", "diplomas", "--rtf", competition_.folder() + "/d.rtf"}).status, 1);
}

TEST_F(ListDump, MarkListPages) {
    DumpRun run = dump({"--list", "marks", "--page", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out).at(0), "page 1 of 1");
    EXPECT_EQ(lines(run.out).at(1), "List of Marks");
    // The mark list fills one page, so page 2 is refused.
    run = dump({"--list", "marks", "--page", "2"});
    EXPECT_EQ(run.status, 1);
}

}  // namespace
