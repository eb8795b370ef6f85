/*
 * Exercises the cGlossant abbreviation store through its free functions: adding, setting, sorting,
 * walking, comparing, clearing, saving to an XML file and reading it back, plus the main program's
 * LoadAbbreviations and LookupClubAbbreviation. Each fixture test works on a fresh store_ and one
 * file in its own temporary folder, and TearDown calls ResetAbbreviationsForTests before deleting
 * that folder. Saved files are checked byte for byte, then read back by the store's reader and by
 * xmllint run as a child process. Failure paths are built from a forked child with a file-size
 * limit, a FIFO, a folder in the file's place and an exclusive flock held under a shortened lock
 * wait bound.
 */
#include "abbreviations/glossant.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "clubabbrev/testing/heldbytes.h"
#include "platform/save/filelock.h"
#include "platform/save/testing/replacedfiles.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/process.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

// One entry's six strings, in the order AddAbbreviation takes them; the defaulted == lets
// EXPECT_EQ compare whole entries and vectors of them.
struct Texts {
    std::u16string abbrev, full, city, association, locale, type;
    bool operator==(const Texts&) const = default;
};

// Prints an entry as type/locale/abbrev/full/city/association in UTF-8, so gtest failure messages
// show readable text instead of raw char16_t values.
std::ostream& operator<<(std::ostream& os, const Texts& t) {
    return os << utf16ToUtf8(t.type) << "/" << utf16ToUtf8(t.locale) << "/" << utf16ToUtf8(t.abbrev) << "/"
              << utf16ToUtf8(t.full) << "/" << utf16ToUtf8(t.city) << "/" << utf16ToUtf8(t.association);
}

// ASSERT_TRUE inside a void helper only returns from the helper, so a refused entry fails the test
// but the caller's following lines still run.
void add(cGlossant* store, const Texts& t) {
    ASSERT_TRUE(AddAbbreviation(store, t.abbrev.c_str(), t.full.c_str(), t.city.c_str(),
                                t.association.c_str(), t.locale.c_str(), t.type.c_str()));
}

// Every entry of the store in sorted order, read with the window's buffers (field width plus one).
std::vector<Texts> walk(cGlossant* store) {
    std::vector<Texts> entries;
    int pos = 0;
    // Sizes are in char16_t: eight characters for short, locale and type and thirty-two for full,
    // city and association. sizeof then passes byte counts, e.g. 9 elements make 18 bytes.
    char16_t s[9], f[33], c[33], a[33], l[9], t[9];
    while (NextAbbreviation(store, &pos, s, sizeof s, f, sizeof f, c, sizeof c, a, sizeof a, l, sizeof l, t,
                            sizeof t)) {
        // The u16string constructors stop at each buffer's first zero, so this relies on
        // NextAbbreviation terminating every field it fills.
        entries.push_back({s, f, c, a, l, t});
    }
    return entries;
}

// The writer's output for an empty store: declaration, root element and a commented-out template
// entity, all with CRLF line ends. ARoundTripKeepsEveryField takes its expected file ending from
// the blank line before the template.
const char* const kEmptyFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<abbreviations>\r\n"
    "\r\n"
    "<!-- Template -->\r\n"
    "<!--\r\n"
    "    <entity type=\"CLUB\" locale=\"GER\">\r\n"
    "        <short></short>\r\n"
    "        <full></full>\r\n"
    "        <city></city>\r\n"
    "        <association></association>\r\n"
    "    </entity>\r\n"
    "-->\r\n"
    "\r\n"
    "</abbreviations>\r\n";

class AbbreviationStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep concurrent test runs and separate tests from sharing a
        // folder.
        dir_ = fs::temp_directory_path() / ("glossant_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "rolabbrv.xml").string();
    }
    void TearDown() override {
        // The store reset comes first, so the folder is deleted only after the store has been
        // reset.
        ResetAbbreviationsForTests();
        fs::remove_all(dir_);
    }

    // Binary mode with an istreambuf_iterator returns the file's exact bytes, CR characters
    // included.
    std::string fileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream overwrites the file and is flushed and closed at the end of the
    // statement, before the caller reads the file.
    void writeFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

    // Runs xmllint on the file; with an XPath expression, returns what it prints.
    std::string xmllint(const std::string& xpath = "") const {
        const std::string out = (dir_ / "xmllint.out").string();
        int status = -1;
        // Without an XPath only well-formedness is checked. With one, sh redirects the output into
        // a file; the second "sh" becomes $0, and the expression, the path and the output file
        // arrive as $1 to $3, so none of them needs quoting.
        const bool started = xpath.empty()
                                 ? RunAndWait({"xmllint", "--noout", path_}, status)
                                 : RunAndWait({"sh", "-c", "exec xmllint --xpath \"$1\" \"$2\" > \"$3\"",
                                               "sh", xpath, path_, out},
                                              status);
        EXPECT_TRUE(started);
        EXPECT_EQ(status, 0) << "xmllint refused " << path_;
        // In the check-only case this may read an earlier query's output or nothing; callers
        // ignore the return value then.
        std::ifstream in(out, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        // Drops the single line feed that xmllint prints after the result.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }
    // The six values of entity n as xmllint reads them, in the store's field order.
    Texts xmllintEntity(int n) const {
        // XPath positions start at 1, so entity[1] is the first entity in file order.
        const std::string e = "/abbreviations/entity[" + std::to_string(n) + "]";
        // Joins the six values with '|', e.g. "R&B|Rock ...|K...ln|DRIV|GER|CLUB". The test values
        // must therefore not contain '|'.
        const std::string all = xmllint("concat(" + e + "/short,'|'," + e + "/full,'|'," + e + "/city,'|'," +
                                        e + "/association,'|'," + e + "/@locale,'|'," + e + "/@type)");
        std::vector<std::u16string> parts;
        std::stringstream stream(all);
        // getline yields nothing after a trailing separator, so an empty last field, such as an
        // empty type, gives only five parts.
        for (std::string part; std::getline(stream, part, '|');) {
            parts.push_back(utf8ToUtf16(part));
        }
        // Pads the missing trailing fields with empty strings so that indexes 0 to 5 are always
        // valid.
        parts.resize(6);
        return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    }

    // gtest builds a new fixture object per test, so each test starts with its own cGlossant.
    cGlossant store_;
    fs::path dir_;
    std::string path_;
};

TEST_F(AbbreviationStore, AnEmptyStoreIsWrittenAsTheEmptyTable) {
    {
        // The inner scope limits the captured trace to the sort call alone.
        TraceCapture trace;
        SortAbbreviations(&store_);
        EXPECT_EQ(trace.text(), "") << "sorting an empty store writes no trace";
    }

    ASSERT_TRUE(SaveAbbreviations(&store_, path_));
    EXPECT_EQ(fileBytes(), kEmptyFile);
    xmllint();
    ReadAbbreviations(&store_, path_, true);
    EXPECT_TRUE(walk(&store_).empty());
}

TEST_F(AbbreviationStore, ARoundTripKeepsEveryField) {
    // Covers the XML special characters, a character outside the BMP (a surrogate pair), an
    // embedded line feed, an empty association, and fields at full width: 32 units for full, city
    // and association and 8 for locale.
    const std::vector<Texts> entries = {
        {u"R&B", u"Rock & <Roll> \"Club\" 'n'", u"K\u00f6ln", u"DRIV", u"GER", u"CLUB"},
        {u"\u20ac\U0001F600", u"Line\nbreak", u"Stra\u00dfe", u"", u"CIPA", u"CONFED"},
        {u"FULL", std::u16string(32, u'x'), std::u16string(32, u'\u00e9'), std::u16string(32, u'a'),
         u"12345678", u"INTFED"},
    };
    for (const Texts& t : entries) {
        add(&store_, t);
    }
    ASSERT_TRUE(SaveAbbreviations(&store_, path_));

    // The file text, byte for byte: the first entity and the template around the entries.
    const std::string bytes = fileBytes();
    // &, < , > and " are escaped but the apostrophe is written as is; the embedded line feed is
    // written as CRLF.
    const std::string first =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<abbreviations>\r\n"
        "    <entity type=\"CLUB\" locale=\"GER\">\r\n"
        "        <short>R&amp;B</short>\r\n"
        "        <full>Rock &amp; &lt;Roll&gt; &quot;Club&quot; 'n'</full>\r\n"
        "        <city>K\xC3\xB6ln</city>\r\n"
        "        <association>DRIV</association>\r\n"
        "    </entity>\r\n"
        "    <entity type=\"CONFED\" locale=\"CIPA\">\r\n"
        "        <short>\xE2\x82\xAC\xF0\x9F\x98\x80</short>\r\n"
        "        <full>Line\r\nbreak</full>\r\n";
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    // find locates the CRLF that ends "<abbreviations>"; +2 skips it, so tail is the blank line,
    // the template, another blank line and the closing tag.
    const std::string tail = std::string(kEmptyFile).substr(std::string(kEmptyFile).find("\r\n\r\n<!--") + 2);
    // Guards the unsigned subtraction below, which would otherwise wrap and make substr throw.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << "every line feed follows a carriage return";

    // An external reader sees the same values (a line end inside a value reads as a line feed).
    for (size_t i = 0; i < entries.size(); ++i) {
        // Here file order equals insertion order, so entity i+1 is entries[i].
        EXPECT_EQ(xmllintEntity(static_cast<int>(i) + 1), entries[i]) << i;
    }

    // Our own reader gets every field back, sorted by type, locale and short form.
    cGlossant reread;
    ReadAbbreviations(&reread, path_, true);
    // The sorted walk keeps insertion order only because the types CLUB < CONFED < INTFED already
    // sort that way.
    EXPECT_EQ(walk(&reread), (std::vector<Texts>{entries[0], entries[1], entries[2]}));

    // And the main program's reader finds the club with its full name and city.
    LoadAbbreviations(path_, true);
    char name[40];
    char city[40];
    // The last argument is passed as false, as in the main program's call here; the narrow buffers
    // receive the converted text.
    LookupClubAbbreviation(name, sizeof name, city, sizeof city, "R&B", false);
    EXPECT_STREQ(name, "Rock & <Roll> \"Club\" 'n'");
    // The city comes back in a single-byte encoding: one byte for the character that the file
    // holds as two UTF-8 bytes.
    EXPECT_STREQ(city, "K\xF6ln");
}

TEST_F(AbbreviationStore, TheWriterNeverProducesAFileTheReaderRefuses) {
    // An unpaired high surrogate, which XML cannot carry.
    const std::u16string lone(1, char16_t(0xD800));
    // Characters XML does not allow are left out; a pair cut at the field's width is cut whole.
    SetAbbreviation(&store_, 0, (u"A\u0001B" + lone).c_str(), u"1234567890123456789012345678901\U0001F600",
                    u"\u0007City\ufffe", u"Assoc", u"GER", u"CLUB");
    ASSERT_TRUE(SaveAbbreviations(&store_, path_));
    xmllint();

    cGlossant reread;
    ReadAbbreviations(&reread, path_, true);
    EXPECT_EQ(walk(&reread), (std::vector<Texts>{{u"AB", u"1234567890123456789012345678901", u"City",
                                                  u"Assoc", u"GER", u"CLUB"}}));
}

TEST_F(AbbreviationStore, WalksInTypeLocaleAndShortOrder) {
    // Expected order: type ASSOC before CLUB, then locale CIPA before GER, then short forms
    // compared by code unit, so RSC < XYZ < abc (0x58 < 0x61).
    add(&store_, {u"RSC", u"national", u"", u"", u"GER", u"CLUB"});
    add(&store_, {u"DRIV", u"association", u"", u"", u"GER", u"ASSOC"});
    add(&store_, {u"RSC", u"international", u"", u"", u"CIPA", u"CLUB"});
    add(&store_, {u"abc", u"lower case", u"", u"", u"GER", u"CLUB"});
    add(&store_, {u"XYZ", u"upper case", u"", u"", u"GER", u"CLUB"});
    add(&store_, {u"RSC", u"national again", u"", u"", u"GER", u"CLUB"});
    SortAbbreviations(&store_);
    std::vector<std::u16string> order;
    for (const Texts& t : walk(&store_)) {
        order.push_back(t.full);
    }
    // The two equal CLUB/GER/RSC keys come out in slot order, "national" before "national again".
    EXPECT_EQ(order, (std::vector<std::u16string>{u"association", u"international", u"national",
                                                  u"national again", u"upper case", u"lower case"}));
    // Indexes are slots, not walk positions: slot 1 (ASSOC) sorts before slot 0 (CLUB), slots 0
    // and 5 share a key, and slot 3 ("abc") sorts after "XYZ".
    EXPECT_LT(CompareAbbreviations(&store_, 1, 0), 0);
    EXPECT_EQ(CompareAbbreviations(&store_, 0, 5), 0);
    EXPECT_GT(CompareAbbreviationKey(&store_, 3, u"CLUB", u"GER", u"XYZ"), 0);

    // The writer keeps slot order, not sorted order.
    ASSERT_TRUE(SaveAbbreviations(&store_, path_));
    // Slot 1 holds the ASSOC entry, written as the second entity.
    EXPECT_EQ(xmllint("string(/abbreviations/entity[2]/full)"), "association");
}

TEST_F(AbbreviationStore, HoldsAtMost512Entries) {
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n";
    // 513 entities with short forms "0" to "512", one more than the store holds.
    for (int i = 0; i < 513; ++i) {
        file += "<entity type=\"CLUB\" locale=\"GER\"><short>" + std::to_string(i) + "</short></entity>\r\n";
    }
    writeFile(file + "</abbreviations>\r\n");
    const AbbreviationLoad load = ReadAbbreviations(&store_, path_, true);
    EXPECT_EQ(load.leftOut, 1) << "the entries left out";
    EXPECT_EQ(load.unread, "") << "a file read whole, though not all of it found room";
    // -1 reports that no slot is free.
    EXPECT_EQ(FindFreeAbbreviationSlot(&store_), -1);
    EXPECT_EQ(walk(&store_).size(), 512u);
    // Entries fill slots in file order, so slot 511 holds "511" and the entry left out is "512".
    EXPECT_EQ(CompareAbbreviationKey(&store_, 511, u"CLUB", u"GER", u"511"), 0);
    // A full store refuses further adds.
    EXPECT_FALSE(AddAbbreviation(&store_, u"X", nullptr, nullptr, nullptr, u"GER", u"CLUB"));

    ClearAbbreviations(&store_);
    EXPECT_EQ(FindFreeAbbreviationSlot(&store_), 0);
    EXPECT_TRUE(walk(&store_).empty());
}

// A Load keeps what the store takes and counts the rest, so a file that expands to half a million
// entries costs the store's worth of memory, not the file's.
TEST_F(AbbreviationStore, ALoadHoldsTheStoresWorthWhateverTheFileExpandsTo) {
    // A negative peak for a lambda that does nothing marks a build where this measure is
    // unavailable.
    if (peakGrowthDuring([] {}) < 0) {
        GTEST_SKIP() << "the bytes held are counted by AddressSanitizer's allocator (the test preset)";
    }
    writeFile(expandingDocument());
    AbbreviationLoad load;
    const long long growth = peakGrowthDuring([&] { load = ReadAbbreviations(&store_, path_, true); });
    // 16 << 20 is 16 MiB.
    EXPECT_LT(growth, 16 << 20);
    EXPECT_EQ(load.unread, "");
    // Every one of the 500,000 expanded entries is either stored or counted as left out.
    EXPECT_EQ(walk(&store_).size() + static_cast<size_t>(load.leftOut), 500'000u);
}

TEST_F(AbbreviationStore, ReadingAddsToWhatTheStoreHolds) {
    add(&store_, {u"ONE", u"", u"", u"", u"GER", u"CLUB"});
    ASSERT_TRUE(SaveAbbreviations(&store_, path_));
    // Reading adds the file's entry beside the one already held, so duplicates are kept and two
    // entries result.
    EXPECT_EQ(ReadAbbreviations(&store_, path_, true).leftOut, 0);
    EXPECT_EQ(walk(&store_).size(), 2u);
    // Not found, or found but gone since: nothing added, and nothing there to lose either.
    EXPECT_EQ(ReadAbbreviations(&store_, path_, false).unread, "");
    EXPECT_EQ(ReadAbbreviations(&store_, (dir_ / "missing.xml").string(), true).unread, "");
    // Slots 0 and 1 stay in use and the two reads added nothing, so slot 2 is the first free one.
    EXPECT_EQ(FindFreeAbbreviationSlot(&store_), 2);
}

TEST_F(AbbreviationStore, TheWalkFillsOnlyWhatTheBuffersHold) {
    add(&store_, {u"ABCDEFGH", u"Full", u"City", u"Assoc", u"GER", u"CLUB"});
    SortAbbreviations(&store_);
    char16_t shortForm[4] = {u'#', u'#', u'#', u'#'};
    // A null position makes the walk return false.
    EXPECT_FALSE(NextAbbreviation(&store_, nullptr, shortForm, sizeof shortForm, nullptr, 0, nullptr, 0,
                                  nullptr, 0, nullptr, 0, nullptr, 0));
    int pos = 0;
    // A 6-byte buffer holds two characters and a terminator, so "ABCDEFGH" comes back as "AB".
    ASSERT_TRUE(NextAbbreviation(&store_, &pos, shortForm, 3 * sizeof(char16_t), nullptr, 0, nullptr, 0,
                                 nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(std::u16string(shortForm), u"AB");
    // The byte count is honoured exactly: the fourth element, past the given size, is untouched.
    EXPECT_EQ(shortForm[3], u'#');
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(NextAbbreviation(&store_, &pos, shortForm, sizeof shortForm, nullptr, 0, nullptr, 0, nullptr,
                                  0, nullptr, 0, nullptr, 0));
    // After the last entry the position is set to _MVA.
    EXPECT_EQ(pos, _MVA);
}

TEST_F(AbbreviationStore, AFileThatCannotBeWrittenIsReported) {
    const std::string path = (dir_ / "no" / "such" / "folder.xml").string();
    const AbbreviationSave saved = SaveAbbreviations(&store_, path);
    EXPECT_FALSE(saved);
    // The failure text ends with the system's error message for the missing folder.
    EXPECT_EQ(saved.failure, "Cannot save \"" + path + "\": No such file or directory");
}

TEST_F(AbbreviationStore, ASaveKeepsTheFilesModeGroupAndLinks) {
    add(&store_, {u"RSC", u"Roller Sport Club", u"", u"", u"GER", u"CLUB"});
    ASSERT_TRUE(SaveAbbreviations(&store_, path_));
    const std::string expected = fileBytes();
    for (const ReplacedFileCase& test : replacedFileCases()) {
        SCOPED_TRACE(test.what);
        ReplacedFileLayout layout(test, "ROLABBRV.XML", "<abbreviations/>");
        // Each replaced-file layout must pass layout.check() and get the same bytes as the plain
        // save above.
        ASSERT_TRUE(SaveAbbreviations(&store_, layout.pathToWrite()));
        EXPECT_EQ(layout.check(), "");
        EXPECT_EQ(layout.bytesWritten(), expected);
    }
}

TEST_F(AbbreviationStore, AFailedWriteLeavesTheEarlierFileWhole) {
    const std::string earlier =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n</abbreviations>\r\n";
    writeFile(earlier);
    add(&store_, {u"RSC", u"Roller Sport Club", u"", u"", u"GER", u"CLUB"});
    // A child whose files may not grow past a few bytes stands for a full disk (root ignores
    // permissions, so a read-only folder would prove nothing).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so the save can report failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit of 16 bytes, far less than the earlier file.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips gtest's and the C library's exit handlers in the child; 3 marks a reported
        // failure, 0 a success.
        _exit(SaveAbbreviations(&store_, path_) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
    // The folder must hold only the target file afterwards.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().string(), path_) << "a temporary file was left behind";
    }
}

// A file that was not read tells why, in words the window shows, and leaves the store as it was: the
// entries of a file parsed up to its fault are no list of that file.
TEST_F(AbbreviationStore, AFileNotReadSaysWhyAndLeavesTheStoreAsItWas) {
    const std::string threeThenAFault =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>A</short></entity>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>B</short></entity>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>C<full>x</full></entity>\r\n"
        "</abbreviations>\r\n";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string unread;
    };
    // Shared with the "held" case so that the loop can release the lock after the checks.
    int held = -1;
    const Case cases[] = {
        {"not well-formed", [&] { writeFile(threeThenAFault); },
         "it cannot be parsed (line 5: mismatched tag)"},
        {"no XML at all", [&] { writeFile("ROLABBRV"); }, "it cannot be parsed (line 1: syntax error)"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder", [&] { fs::create_directory(path_); }, "not a regular file"},
        // Another program that holds the lock past the bound, as `flock ROLABBRV.XML sleep 1000` would:
        // a lock of an open file of its own conflicts with the reader's even within this process.
        {"held by another program",
         [&] {
             writeFile(kEmptyFile);
             // A second open file description of the same file, whose exclusive flock the reader's
             // lock conflicts with.
             held = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX), 0);
         },
         "another program holds \"" + path_ + "\""},
    };
    // 200 ms keeps the "held" case short.
    SetLockWaitBound(std::chrono::milliseconds(200));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Removes whatever the previous case planted: a file, a FIFO or a folder.
        fs::remove_all(path_);
        ClearAbbreviations(&store_);
        add(&store_, {u"OWN", u"", u"", u"", u"GER", u"CLUB"});
        SortAbbreviations(&store_);
        test.plant();
        const AbbreviationLoad load = ReadAbbreviations(&store_, path_, true);
        EXPECT_EQ(load.unread, test.unread);
        EXPECT_EQ(load.leftOut, 0);
        EXPECT_EQ(walk(&store_), (std::vector<Texts>{{u"OWN", u"", u"", u"", u"GER", u"CLUB"}}));
        // Slot 1 is still free, so neither A nor B from the faulty file was kept.
        EXPECT_EQ(FindFreeAbbreviationSlot(&store_), 1);
        if (held >= 0) {
            ::close(held);
            held = -1;
        }
    }
    // Sets the bound back to 0 after the 200 ms used by the loop.
    SetLockWaitBound(std::chrono::milliseconds(0));
}

TEST(AbbreviationStoreDeathTest, PreconditionsAreAsserted) {
    cGlossant store;
    int pos = 0;
    EXPECT_DEATH(NextAbbreviation(&store, &pos, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                  nullptr, 0),
                 "pwszShort != NULL");
    // The message shows _MVA itself is outside the accepted slot range.
    EXPECT_DEATH(CompareAbbreviations(&store, 0, _MVA), "b >= 0 && b < _MVA");
    EXPECT_DEATH(CompareAbbreviations(&store, -1, 0), "a >= 0 && a < _MVA");
    EXPECT_DEATH(CompareAbbreviationKey(&store, _MVA, u"CLUB", u"GER", u"A"), "a >= 0 && a < _MVA");
}

TEST(AbbreviationStoreSingleton, IsCreatedOnceAndEmpty) {
    // Repeated calls return the same pointer, and its first free slot is 0.
    cGlossant* store = GetAbbreviationStore();
    EXPECT_EQ(store, GetAbbreviationStore());
    EXPECT_EQ(FindFreeAbbreviationSlot(store), 0);
}

}  // namespace
