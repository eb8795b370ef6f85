// The event map file: what the writer puts down byte for byte, what the reader takes from it, and the
// files it refuses without touching them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "link/model/eventmap.h"
#include "link/model/tests/championshipfixture.h"
#include "platform/save/filelock.h"
#include "platform/sys/fileio.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

namespace {

// Only the display name, competition name and the two indexes vary; the quotes in the first item's
// name check that the writer escapes them as &quot;.
std::shared_ptr<cEventRec> record(const std::u16string& display, const std::u16string& competition,
                                  int indexEvent, int indexResult) {
    auto rec = std::make_shared<cEventRec>();
    rec->setDisplayName(display);
    rec->setCompetitionName(competition);
    rec->setCompetitionDataFile(u"DATA001B.ROL");
    rec->setNameFirstItem(u"Short \"A\"");
    rec->setNumberOfSkaters(12);
    rec->setNumberOfItems(1);
    rec->setNumberOfMarks(2);
    rec->setNumberOfJudges(5);
    rec->setSupportMarkInputAndOrder(true);
    rec->setSupportResult(false);
    rec->setIndexEvent(indexEvent);
    rec->setIndexResult(indexResult);
    return rec;
}

// Runs xmllint through sh with the XPath, the map and the output file as positional parameters, so
// the shell never parses their contents; the result is read back with one trailing newline
// dropped.
std::string xmllintValue(const std::string& path, const std::string& xpath) {
    const std::string out = path + ".xpath";
    int status = -1;
    // The "sh" after the script becomes $0, so xpath, path and out arrive as $1, $2 and $3.
    EXPECT_TRUE(RunAndWait(
        {"sh", "-c", "exec xmllint --xpath \"$1\" \"$2\" > \"$3\"", "sh", xpath, path, out}, status));
    EXPECT_EQ(status, 0);
    std::string value = fileBytes(out);
    if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// Each test gets its own folder and a manager pointed at it; resetting the remote state before and
// after keeps one test's shared state from reaching the next.
class EventMapFile : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRemoteState();
        manager_.setDirectory(folder_.path());
    }
    void TearDown() override { resetRemoteState(); }

    // The lower-case name; a later test shows that a file named in another case is found as well.
    std::string mapPath() const { return folder_.file("remctrl.xml"); }

    // Reads the file through the manager; the error text in error_.
    bool read() { return manager_.readRmteCntrlFile(&error_); }

    // Calls a text getter on the event at a zero-based index and returns what it wrote.
    std::u16string text(int index, void (cEventRec::*getter)(std::u16string*) const) const {
        std::u16string value;
        (manager_.getEventRec(index)->*getter)(&value);
        return value;
    }
    // The same for number getters; -1 stays when the getter writes nothing.
    int number(int index, void (cEventRec::*getter)(int*) const) const {
        int value = -1;
        (manager_.getEventRec(index)->*getter)(&value);
        return value;
    }

    TempFolder folder_;
    ModelRemoteMgmr manager_;
    std::string error_;
};

TEST_F(EventMapFile, WriterPutsDownTheGoldenBytesThatAnotherReaderAccepts) {
    manager_.addEventRec(record(u"Cup & <Trophy> Z\u00FCrich's", u"Cup & <Trophy>", 2, 2));
    manager_.addEventRec(record(u"Cup ", u"Cup", 6, 6));
    // The golden bytes below use CRLF line ends, two-space indents and a fixed element order per
    // entity.
    ASSERT_TRUE(manager_.writeRmteCntrlFile());
    const auto entity = [](const std::string& display, const std::string& competition, const char* index) {
        return "  <entity>\r\n"
               "    <display-name>" +
               display +
               "</display-name>\r\n"
               "    <competition-name>" +
               competition +
               "</competition-name>\r\n"
               "    <competition-data-file>DATA001B.ROL</competition-data-file>\r\n"
               "    <number-of-skaters>12</number-of-skaters>\r\n"
               "    <name-first-item>Short &quot;A&quot;</name-first-item>\r\n"
               "    <number-of-items>1</number-of-items>\r\n"
               "    <number-of-marks>2</number-of-marks>\r\n"
               "    <number-of-judges>5</number-of-judges>\r\n"
               "    <support-mark-input-and-order>true</support-mark-input-and-order>\r\n"
               "    <support-result>false</support-result>\r\n"
               "    <index-event>" +
               index +
               "</index-event>\r\n"
               "    <index-result>" +
               index +
               "</index-result>\r\n"
               "  </entity>\r\n";
    };
    // &, < and > are escaped while the apostrophe is left as it is, ü is written as the UTF-8
    // bytes C3 BC, and the trailing space of "Cup " is kept.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<events>\r\n" +
        entity("Cup &amp; &lt;Trophy&gt; Z\xC3\xBCrich's", "Cup &amp; &lt;Trophy&gt;", "2") +
        entity("Cup ", "Cup", "6") + "</events>\r\n";
    EXPECT_EQ(fileBytes(mapPath()), expected);
    int status = -1;
    // A second reader, xmllint, must accept the file as well-formed XML.
    ASSERT_TRUE(RunAndWait({"xmllint", "--noout", mapPath()}, status));
    EXPECT_EQ(status, 0);
    // Decoding the escapes gives back the exact display name that was stored.
    EXPECT_EQ(xmllintValue(mapPath(), "string(/events/entity[1]/display-name)"),
              "Cup & <Trophy> Z\xC3\xBCrich's");
}

// With no events the write fails and the old file keeps its bytes.
TEST_F(EventMapFile, AnEmptyListWritesNothingAndLeavesAnOldFile) {
    writeBytes(mapPath(), "old");
    EXPECT_FALSE(manager_.writeRmteCntrlFile());
    EXPECT_EQ(fileBytes(mapPath()), "old");
}

TEST_F(EventMapFile, WhatIsWrittenIsReadBack) {
    CompetitionSetup singles;
    // FC is ü in Windows-1252; the read-back check below expects it as U+00FC.
    singles.name = "K\xFCr & Co";  // Windows-1252, as the competition holds it
    singles.compulsory = true;
    singles.figures = 2;
    CompetitionSetup dance;
    dance.name = "Dance";
    dance.kind = CK_Dance_new;
    dance.compulsory = true;
    dance.figures = 2;
    writeCompetitionFile(folder_.path(), 0, singles);
    writeCompetitionFile(folder_.path(), 1, dance);
    // Builds the events of both competition files and writes the map; together they give seven
    // events. getEvent counts from 1, getEventRec from 0.
    manager_.createCompetitionMapping();
    ASSERT_EQ(manager_.getEventCount(), 7);
    EXPECT_TRUE(manager_.haveMapping());
    std::vector<std::shared_ptr<cEventRec>> written;
    for (int n = 1; n <= 7; ++n) {
        written.push_back(manager_.getEvent(n));
    }
    // Kept to show below that rewriting the read events reproduces the file byte for byte.
    const std::string bytes = fileBytes(mapPath());
    ASSERT_FALSE(bytes.empty());

    ModelRemoteMgmr reread;
    reread.setDirectory(folder_.path());
    ASSERT_TRUE(reread.readRmteCntrlFile(&error_)) << error_;
    ASSERT_EQ(reread.getEventCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const cEventRec& a = *written[static_cast<size_t>(i)];
        const cEventRec& b = *reread.getEventRec(i);
        for (auto getter : {&cEventRec::getDisplayName, &cEventRec::getCompetitionName,
                            &cEventRec::getCompetitionDataFile, &cEventRec::getNameFirstItem}) {
            std::u16string x, y;
            (a.*getter)(&x);
            (b.*getter)(&y);
            EXPECT_EQ(x, y);
        }
        for (auto getter :
             {&cEventRec::getNumberOfItems, &cEventRec::getNumberOfMarks, &cEventRec::getNumberOfJudges,
              &cEventRec::getNumberOfSkaters, &cEventRec::getIndexEvent, &cEventRec::getIndexResult}) {
            // The two start values differ, so a getter that writes nothing on either side fails
            // the comparison.
            int x = -1, y = -2;
            (a.*getter)(&x);
            (b.*getter)(&y);
            EXPECT_EQ(x, y);
        }
    }
    std::u16string name;
    reread.getEventRec(0)->getCompetitionName(&name);
    EXPECT_EQ(name, u"K\u00FCr & Co");
    // Writing what was read gives the same bytes.
    EXPECT_TRUE(reread.writeRmteCntrlFile());
    EXPECT_EQ(fileBytes(mapPath()), bytes);
}

TEST_F(EventMapFile, FieldsAreReadByTheirOwnRules) {
    writeBytes(
        mapPath(),
        "<?xml version=\"1.0\"?>\n<events>\n"
        "<entity><display-name> A </display-name><number-of-judges> 5 </number-of-judges>"
        "<support-result>TRUE</support-result><support-mark-input-and-order>1</support-mark-input-and-order>"
        "<number-of-skaters>97</number-of-skaters><number-of-items>x</number-of-items>"
        "<index-event>3</index-event><unknown>9</unknown></entity>\n"
        "<entity><number-of-judges>x</number-of-judges><support-result>yes</support-result>"
        "<number-of-marks>3</number-of-marks><number-of-items>-1</number-of-items>"
        "<display-name>" +
            std::string(200, 'd') +
            "</display-name></entity>\n"
            "</events>\n");
    // Unknown elements are skipped; a missing or unreadable number, or one outside its range,
    // reads as 0.
    ASSERT_TRUE(read()) << error_;
    ASSERT_EQ(manager_.getEventCount(), 2);
    // Texts keep their spaces, while " 5 " still reads as the number 5.
    EXPECT_EQ(text(0, &cEventRec::getDisplayName), u" A ");  // texts as they stand
    EXPECT_EQ(number(0, &cEventRec::getNumberOfJudges), 5);
    EXPECT_EQ(number(0, &cEventRec::getNumberOfSkaters), 0);  // beyond 96
    EXPECT_EQ(number(0, &cEventRec::getNumberOfItems), 0);
    EXPECT_EQ(number(0, &cEventRec::getIndexEvent), 3);
    EXPECT_EQ(number(0, &cEventRec::getIndexResult), 0);  // missing
    // "TRUE" and "1" both read as true, while "yes" reads as false below.
    bool flag = false;
    manager_.getEventRec(0)->getSupportResult(&flag);
    EXPECT_TRUE(flag);
    manager_.getEventRec(0)->getSupportMarkInputAndOrder(&flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number(1, &cEventRec::getNumberOfJudges), 0);
    EXPECT_EQ(number(1, &cEventRec::getNumberOfMarks), 0);  // beyond 2
    // A negative item count also reads as 0.
    EXPECT_EQ(number(1, &cEventRec::getNumberOfItems), 0);
    manager_.getEventRec(1)->getSupportResult(&flag);
    EXPECT_FALSE(flag);
    // The 200 letters are cut to 79.
    EXPECT_EQ(text(1, &cEventRec::getDisplayName), std::u16string(79, u'd'));
    // Every event read is unbound.
    int controller = -1;
    manager_.getEventRec(0)->getControllerNo(&controller);
    EXPECT_EQ(controller, 0);
    EXPECT_EQ(manager_.getEventRec(0)->getCompetitionListId(), 0);
}

TEST_F(EventMapFile, TextSplitAcrossReadsIsGatheredWhole) {
    // A text that straddles the reader's 2048-byte blocks arrives in pieces.
    const std::string pad(2030, ' ');
    // The two bytes C3 A4 must come back as the single character U+00E4 together with the 60 x's.
    writeBytes(mapPath(), "<events>" + pad + "<entity><display-name>\xC3\xA4" + std::string(60, 'x') +
                              "</display-name></entity></events>");
    ASSERT_TRUE(read()) << error_;
    ASSERT_EQ(manager_.getEventCount(), 1);
    EXPECT_EQ(text(0, &cEventRec::getDisplayName), u"\u00E4" + std::u16string(60, u'x'));
}

TEST_F(EventMapFile, NoFileIsAnEmptyMap) {
    // The old event is dropped by the read even though no file is there.
    manager_.addEventRec(record(u"old", u"old", 1, 1));
    ASSERT_TRUE(read());
    EXPECT_EQ(manager_.getEventCount(), 0);
    // A missing file still counts as a mapping, with no error text.
    EXPECT_TRUE(manager_.haveMapping());
    EXPECT_TRUE(error_.empty());
}

TEST_F(EventMapFile, TheNameIsFoundWhateverItsCaseAndWrittenBackUnderIt) {
    // Only the upper-case name exists in the folder.
    const std::string upper = folder_.file("REMCTRL.XML");
    writeBytes(upper, "<events><entity><display-name>Upper</display-name></entity></events>");
    EXPECT_EQ(manager_.getRmteCntrlFilePath(), upper);
    EXPECT_TRUE(manager_.existsRmteCntrlFile());
    ASSERT_TRUE(read());
    EXPECT_EQ(text(0, &cEventRec::getDisplayName), u"Upper");
    ASSERT_TRUE(manager_.writeRmteCntrlFile());
    // The write goes back under the name that was found, and no lower-case file is created beside
    // it.
    EXPECT_NE(fileBytes(upper).find("<display-name>Upper</display-name>\r\n"), std::string::npos);
    EXPECT_FALSE(std::ifstream(mapPath()).good());
}

TEST_F(EventMapFile, AMalformedFileIsRefusedAndLeftAsItIs) {
    std::string many = "<events>";
    // kMaxEvents + 1 entities, one per line, so the refusal falls on the line after the last
    // allowed one.
    for (int i = 0; i <= kMaxEvents; ++i) {
        many += "<entity/>\n";
    }
    many += "</events>";
    // A UTF-16LE byte order mark and "<events/>" in UTF-16LE, 2 + 18 bytes; the length is given
    // because the bytes hold NULs.
    const std::string utf16 = std::string("\xFF\xFE<\0e\0v\0e\0n\0t\0s\0/\0>\0", 20);
    struct Refusal {
        const char* what;
        std::string bytes;
        const char* reason;
        int eventsKept;
    };
    // eventsKept shows that events read before the error stay in the manager: one for the cut-off
    // file, kMaxEvents for too many events.
    const Refusal cases[] = {
        {"cut off", "<events>\n<entity><display-name>A</display-name></entity>\n<entity><display-na",
         "Parse error at line 3:\n", 1},
        {"mismatched tags", "<events>\n<entity></events>", "Parse error at line 2:\nmismatched tag", 0},
        {"undeclared entity", "<events>\n<entity><display-name>&nbsp;</display-name></entity></events>",
         "Parse error at line 2:\nundefined entity", 0},
        // Behind a document type the parser would leave such an entity out of the text without a word.
        {"undefined entity behind a document type",
         "<!DOCTYPE events SYSTEM \"events.dtd\">\n"
         "<events>\n<entity><display-name>&nbsp;</display-name></entity></events>",
         "Parse error at line 3:\nundefined entity", 0},
        {"undefined entity behind a parameter entity",
         "<!DOCTYPE events [ <!ENTITY % more SYSTEM \"more.ent\"> %more; ]>\n"
         "<events>\n<entity><display-name>&nbsp;</display-name></entity></events>",
         "Parse error at line 3:\nundefined entity", 0},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<events/>",
         "Parse error at line 1:\nthe file is encoded in ISO-8859-1, not in UTF-8", 0},
        {"UTF-16", utf16, "Parse error at line 1:\n", 0},
        {"bytes that are no UTF-8", "<events><entity><display-name>\xE4</display-name></entity></events>",
         "Parse error at line 1:\n", 0},
        {"too many events", many, "Parse error at line 4001:\nmore than 4000 events", kMaxEvents},
    };
    for (const Refusal& test : cases) {
        SCOPED_TRACE(test.what);
        writeBytes(mapPath(), test.bytes);
        EXPECT_FALSE(read());
        // rfind at position 0 checks that the error begins with the reason; the text after it may
        // vary.
        EXPECT_EQ(error_.rfind(test.reason, 0), 0u) << error_;
        EXPECT_EQ(manager_.getEventCount(), test.eventsKept);
        // The whole "Remote Controller..." road refuses it too and never repairs it.
        std::string error;
        // The manager keeps what the failed read left, and the file stays byte for byte as it was
        // written.
        EXPECT_FALSE(PrepareEventMap(manager_, folder_.path(), &error));
        EXPECT_EQ(error, error_);
        EXPECT_EQ(fileBytes(mapPath()), test.bytes);
    }
}

// Anyone who may create names in the championship folder may put a FIFO or a folder there as
// remctrl.xml: the read is refused at once, naming the file, and nothing is written in its place.
TEST_F(EventMapFile, AFileThatCannotBeReadIsReportedNotTakenForNoMap) {
    // mkdir and mkfifo share one signature, so either can make the non-regular file; type is what
    // must still stand at the path afterwards.
    struct Case {
        const char* what;
        int (*make)(const char* path, mode_t mode);
        std::filesystem::file_type type;
    };
    for (const Case& c : {Case{"a folder", ::mkdir, std::filesystem::file_type::directory},
                          Case{"a FIFO", ::mkfifo, std::filesystem::file_type::fifo}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(mapPath().c_str(), 0755), 0);
        // Existence alone says yes for a folder or a FIFO; only the read tells them apart.
        EXPECT_TRUE(manager_.existsRmteCntrlFile());
        // The read, and the "Remote Controller..." road that reads the map again. A read that waits on
        // the FIFO for a writer is let go by one that comes and goes, so that a fault fails the test
        // instead of hanging it.
        std::string error;
        // Run on another thread, so a read blocked opening the FIFO cannot stop the test; the
        // result is true if either call accepted the file.
        auto reading = std::async(std::launch::async, [&] {
            const bool read = this->read();
            const bool prepared = PrepareEventMap(manager_, folder_.path(), &error);
            return read || prepared;
        });
        // At most two waits of ten seconds; each time, opening the FIFO's write end without
        // blocking and closing it again lets a reader waiting in open go on. For the folder the
        // open fails and nothing is closed.
        for (int reads = 0;
             reads < 2 && reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready; ++reads) {
            ADD_FAILURE() << "the read waited";
            ::close(::open(mapPath().c_str(), O_WRONLY | O_NONBLOCK));
        }
        // get() also waits for the thread to finish before the error texts it set are read.
        EXPECT_FALSE(reading.get());
        EXPECT_EQ(error_, "Can't open " + mapPath() + ": not a regular file\n");
        EXPECT_EQ(error, error_);
        // The same kind of file stays at the path, so nothing was written in its place.
        EXPECT_EQ(std::filesystem::status(mapPath()).type(), c.type);
        // Removed so that the next case can make its own file under the same name.
        std::filesystem::remove(mapPath());
    }
}

// Another program that holds the map past the bound, as `flock remctrl.xml sleep 1000` would: the read
// is refused with the reason, and the road that builds a map when there is none does not take the
// refusal for no map, so the file keeps its events. Once let go, the map is read.
TEST_F(EventMapFile, AMapHeldByAnotherProgramIsReportedNotBuiltAnew) {
    const std::string bytes = "<events><entity><display-name>Kept</display-name></entity></events>";
    writeBytes(mapPath(), bytes);
    // An exclusive flock on a descriptor of this process stands in for the other program holding
    // the map.
    const int holder = ::open(mapPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // A short bound, so that PrepareEventMap gives up after 200 ms instead of waiting for the
    // holder.
    SetLockWaitBound(std::chrono::milliseconds(200));
    std::string error;
    const bool prepared = PrepareEventMap(manager_, folder_.path(), &error);
    SetLockWaitBound(std::chrono::milliseconds(0));
    ::close(holder);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(error, "another program holds \"" + mapPath() + "\"\n");
    EXPECT_EQ(fileBytes(mapPath()), bytes);

    // With the lock gone the map is read as it stands and is not rewritten.
    ASSERT_TRUE(PrepareEventMap(manager_, folder_.path(), &error)) << error;
    ASSERT_EQ(manager_.getEventCount(), 1);
    EXPECT_EQ(text(0, &cEventRec::getDisplayName), u"Kept");
    EXPECT_EQ(fileBytes(mapPath()), bytes);
}

}  // namespace
