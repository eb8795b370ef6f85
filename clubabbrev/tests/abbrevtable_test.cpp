#include "clubabbrev/abbrevtable.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "clubabbrev/testing/heldbytes.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

// ---- EncodeXmlText -------------------------------------------------------------------------------------

struct EncodeCase {
    std::u16string text;
    std::string bytes;
};

TEST(EncodeXmlText, EscapesAndEncodesEachCharacter) {
    const std::vector<EncodeCase> cases = {
        {u"Plain ASCII 123", "Plain ASCII 123"},
        {u"R&B \"Club\" <x>", "R&amp;B &quot;Club&quot; &lt;x&gt;"},
        {u"Rock 'n' Roll", "Rock 'n' Roll"},  // the apostrophe stays
        {u"\u00e9", "\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"\u07ff\u0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one four-byte sequence
        {u"a\tb\nc\rd", "a\tb\nc\rd"},
        // characters XML does not allow are left out: controls, lone surrogates, U+FFFE/U+FFFF
        {u"a\u0001b\u001fc", "abc"},
        {std::u16string(u"x") + char16_t(0xD800) + u"y" + char16_t(0xDC00) + u"z", "xyz"},
        {std::u16string(u"end") + char16_t(0xD83D), "end"},
        {u"\ufffe\uffffok", "ok"},
        {u"", ""},
    };
    for (const EncodeCase& c : cases) {
        char out[64];
        std::memset(out, 'X', sizeof out);
        EncodeXmlText(c.text.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.bytes) << utf16ToUtf8(c.text);
        // the rest of the buffer is cleared
        EXPECT_EQ(out[sizeof out - 1], '\0');
    }
}

TEST(EncodeXmlText, StopsBeforeAPieceThatDoesNotFit) {
    struct Case {
        std::u16string text;
        size_t size;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {u"abc", 3, "ab"},        {u"a&b", 6, "a"},  // "&amp;" needs 5 bytes and the terminator one more
        {u"a&b", 7, "a&amp;"},    {u"\u00e9\u00e9", 4, "\xC3\xA9"},
        {u"x\U0001F600", 5, "x"}, {u"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 'G', sizeof out);
        EncodeXmlText(c.text.c_str(), out, c.size);
        EXPECT_EQ(std::string(out), c.bytes) << c.size;
        for (size_t i = c.size; i < sizeof out; ++i) {
            EXPECT_EQ(out[i], 'G') << "written past the buffer at " << i;
        }
    }
    char untouched = 'G';
    EncodeXmlText(u"abc", &untouched, 0);
    EXPECT_EQ(untouched, 'G');
}

TEST(EncodeXmlTextDeathTest, OutputMustBeGiven) {
    EXPECT_DEATH(EncodeXmlText(u"a", nullptr, 4), "pszOut != NULL");
}

// ---- Loading and lookup ----------------------------------------------------------------------------------

class AbbreviationFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAbbreviationsForTests();
        dir_ = fs::temp_directory_path() / ("rolabbrv_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ResetAbbreviationsForTests();
        fs::remove_all(dir_);
    }
    std::string write(const std::string& bytes) {
        const fs::path path = dir_ / "ROLABBRV.XML";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    void load(const std::string& bytes) { LoadAbbreviations(write(bytes), true); }

    static std::string entity(const std::string& type, const std::string& locale, const std::string& inner) {
        return "  <entity type=\"" + type + "\" locale=\"" + locale + "\">" + inner + "</entity>\r\n";
    }
    static std::string document(const std::string& entities) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n" + entities +
               "</abbreviations>\r\n";
    }
    static std::string lookup(const std::string& code, bool international, size_t size = 64) {
        std::vector<char> name(size, 'X');
        LookupClubAbbreviation(name.data(), name.size(), nullptr, 0, code, international);
        return std::string(name.data(), strnlen(name.data(), name.size()));
    }

    fs::path dir_;
};

TEST_F(AbbreviationFile, LooksUpNationalAndInternationalClubs) {
    load(document(
        entity("CLUB", "GER",
               "<short>RSC</short><full>Rollsport-Club Gr\xC3\xBCn</full><city>K\xC3\xB6ln</city>") +
        entity("CLUB", "000", "<short>RSC</short><full>Roller Skating Club</full><city>Basel</city>") +
        entity("ASSOC", "GER", "<short>DRIV</short><full>Verband</full>") +
        entity("CLUB", "GER", "<short>EUR</short><full>Club \xE2\x82\xAC \xC5\x91</full>") +
        entity("CLUB", "GER",
               "<short>TSV</short><association>DRIV</association><full>Turn &amp; "
               "Sport</full><city>Ulm</city>")));
    struct Case {
        std::string code;
        bool international;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"RSC", false, "Rollsport-Club Gr\xFCn"},  // Windows-1252
        {"RSC", true, "Roller Skating Club"},
        {"TSV", false, "Turn & Sport"},
        {"TSV", true, "TSV"},     // only national entries hold it
        {"DRIV", false, "DRIV"},  // an association is no club
        {"EUR", false, "Club \x80 ?"},
        {"XYZ", false, "XYZ"},
        {"rsc", false, "rsc"},  // the key is compared with case
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookup(c.code, c.international), c.name) << c.code << " " << c.international;
    }

    char name[40];
    char city[40];
    LookupClubAbbreviation(name, sizeof name, city, sizeof city, "RSC", false);
    EXPECT_STREQ(city, "K\xF6ln");
    LookupClubAbbreviation(name, sizeof name, city, sizeof city, "TSV", false);
    EXPECT_STREQ(city, "Ulm");
    LookupClubAbbreviation(name, sizeof name, city, sizeof city, "NONE", true);
    EXPECT_STREQ(name, "NONE");
    EXPECT_STREQ(city, "");

    // The association is not kept by the main program.
    const int place = FindAbbreviation(u"CLUB", u"GER", u"TSV");
    ASSERT_GE(place, 0);
    EXPECT_EQ(readUnitField(GetAbbreviationTable().recordAtPlace(place).text.association), u"");
}

TEST_F(AbbreviationFile, OutputBuffersAreNeverOverrun) {
    load(document(entity("CLUB", "GER", "<short>RSC</short><full>Rollsport-Club</full><city>Essen</city>")));
    // a full name that does not fit leaves the output empty; the code itself is cut
    EXPECT_EQ(lookup("RSC", false, 14), "");
    EXPECT_EQ(lookup("RSC", false, 15), "Rollsport-Club");
    EXPECT_EQ(lookup("LONGCODE", false, 5), "LONG");
    char city[5];
    char name[32];
    LookupClubAbbreviation(name, sizeof name, city, sizeof city, "RSC", false);
    EXPECT_STREQ(name, "Rollsport-Club");
    EXPECT_STREQ(city, "");
}

TEST_F(AbbreviationFile, DuplicateKeysFindOneOfThem) {
    load(document(entity("CLUB", "GER", "<short>SC</short><full>First</full>") +
                  entity("CLUB", "GER", "<short>SC</short><full>Second</full>")));
    const std::string name = lookup("SC", false);
    EXPECT_TRUE(name == "First" || name == "Second") << name;
}

TEST_F(AbbreviationFile, WithoutAFileOrEntriesTheCodeComesBack) {
    LoadAbbreviations("ROLABBRV.XML", false);
    EXPECT_EQ(lookup("RSC", false), "RSC");
    EXPECT_EQ(FindAbbreviation(u"CLUB", u"GER", u"RSC"), -1);

    // A file that cannot be opened although it was found: nothing read, nothing fatal.
    LoadAbbreviations((dir_ / "missing.xml").string(), true);
    EXPECT_EQ(lookup("RSC", true), "RSC");

    // An empty, sorted table.
    load(document(""));
    EXPECT_EQ(GetAbbreviationTable().highestUsed(), -1);
    EXPECT_EQ(lookup("RSC", false), "RSC");
}

// Anyone who may create names in a folder that LocateFile looks in may put a FIFO or a folder there as
// ROLABBRV.XML: the read is refused at once, naming the file, and the table stays empty.
TEST_F(AbbreviationFile, AFifoOrAFolderIsRefusedAtOnce) {
    const std::string path = (dir_ / "ROLABBRV.XML").string();
    for (int (*make)(const char*, mode_t) : {::mkfifo, ::mkdir}) {
        ASSERT_EQ(make(path.c_str(), 0755), 0);
        TraceCapture trace;
        // A read that waits on the FIFO for a writer is let go by one that comes and goes, so that a
        // fault fails the test instead of hanging it.
        auto loading = std::async(std::launch::async, [&] { LoadAbbreviations(path, true); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waited";
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
            loading.wait();
        }
        loading.get();
        EXPECT_NE(trace.text().find("Cannot read " + path + ": not a regular file\n"), std::string::npos)
            << trace.text();
        EXPECT_EQ(GetAbbreviationTable().highestUsed(), -1);
        fs::remove(path);
    }
}

TEST_F(AbbreviationFile, ValuesAreCutToTheirFieldsOnWholeCharacters) {
    const std::string forty(40, 'F');
    const std::string emojiAtCut =
        std::string(7, 'S') + "\xF0\x9F\x98\x80";  // the pair would be units 8 and 9
    load(document(
        entity("CONFED", "CIPA",
               "<short>ABCDEFGHIJ</short><full>" + forty + "</full><city>" + forty + "</city>") +
        entity("CLUB", "GERMANY", "<short>" + emojiAtCut + "</short><full>Long locale</full>") +
        entity("CLUB", "GER", "<short>X</short><full>" + std::string(5000, 'L') + "</full>") +
        entity("CLUB", "GER",
               "<short>Y</short><long>No full name</long><full>A</full><full>B</full><extra>z</extra>")));
    const AbbreviationTable& table = GetAbbreviationTable();
    ASSERT_EQ(table.highestUsed(), 3);

    const AbbreviationFields& first = table.record(0).text;
    EXPECT_EQ(readUnitField(first.abbrev), u"ABCDEFGH");
    EXPECT_EQ(readUnitField(first.full), std::u16string(32, u'F'));
    EXPECT_EQ(readUnitField(first.city), std::u16string(32, u'F'));
    EXPECT_EQ(readUnitField(first.type), u"CONFED");
    EXPECT_EQ(readUnitField(first.locale), u"CIPA");

    const AbbreviationFields& second = table.record(1).text;
    EXPECT_EQ(readUnitField(second.abbrev), u"SSSSSSS");  // no half of a surrogate pair
    EXPECT_EQ(readUnitField(second.locale), u"GERMANY");  // not mistaken for "GER"
    EXPECT_EQ(lookup("SSSSSSS", false), "SSSSSSS");

    EXPECT_EQ(readUnitField(table.record(2).text.full), std::u16string(32, u'L'));
    // the later of two elements wins; "long" and unknown elements give nothing
    EXPECT_EQ(lookup("Y", false), "B");
}

TEST_F(AbbreviationFile, TakesTheFirst512Entities) {
    std::string entities;
    for (int i = 0; i < 600; ++i) {
        entities += entity("CLUB", "GER",
                           "<short>C" + std::to_string(i) + "</short><full>Club " + std::to_string(i) +
                               " M\xC3\xBCnster</full>");
    }
    load(document(entities));
    EXPECT_EQ(GetAbbreviationTable().highestUsed(), MVA - 1);
    EXPECT_EQ(FindFreeAbbreviation(), -1);
    EXPECT_EQ(lookup("C0", false), "Club 0 M\xFCnster");
    EXPECT_EQ(lookup("C511", false), "Club 511 M\xFCnster");
    EXPECT_EQ(lookup("C512", false), "C512");
    // every place of the sorted order is reachable by the search
    for (int i = 0; i < 512; i += 37) {
        const std::u16string key = u"C" + cp1252ToUtf16(std::to_string(i));
        const int place = FindAbbreviation(u"CLUB", u"GER", key.c_str());
        ASSERT_GE(place, 0) << i;
        EXPECT_EQ(readUnitField(GetAbbreviationTable().recordAtPlace(place).text.abbrev), key);
    }
}

TEST_F(AbbreviationFile, ACharacterSplitByTheReadBlocksArrivesWhole) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n";
    const std::string open = "<entity type=\"CLUB\" locale=\"GER\"><short>B</short><full>";
    // blanks between the elements push the two bytes of U+00E9 onto both sides of byte 2048
    const std::string padding(2047 - head.size() - open.size(), ' ');
    const std::string bytes = head + padding + open + "\xC3\xA9t\xC3\xA9</full></entity></abbreviations>";
    ASSERT_EQ(bytes.substr(2047, 2), "\xC3\xA9");
    load(bytes);
    EXPECT_EQ(lookup("B", false), "\xE9t\xE9");
}

TEST_F(AbbreviationFile, EntitiesOutsideTheRootAreNoEntries) {
    load("<?xml version=\"1.0\"?><table>" + entity("CLUB", "GER", "<short>RSC</short><full>Club</full>") +
         "</table>");
    EXPECT_EQ(GetAbbreviationTable().highestUsed(), -1);
    EXPECT_EQ(lookup("RSC", false), "RSC");
}

TEST_F(AbbreviationFile, AMalformedFileEndsTheProgram) {
    const std::string path =
        write(document(entity("CLUB", "GER", "<short>A</short>") + entity("CLUB", "GER", "<short>B</short>") +
                       entity("CLUB", "GER", "<short>C<full>no end</full>")));
    // Exit status -1 arrives as 255.
    EXPECT_EXIT(LoadAbbreviations(path, true), ::testing::ExitedWithCode(255),
                "^Parse error at line 5:\nmismatched tag\n$");
}

// ---- What a read holds and how long it takes ----------------------------------------------------------

double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A document whose root holds elements nested to depth levels (the root counted), each start tag on a
// line of its own after the declaration: the element at depth d stands on line d + 1.
std::string nestedDocument(int levels, const std::string& innermost = "") {
    std::string bytes = "<?xml version=\"1.0\"?>\n<abbreviations>\n";
    for (int depth = 2; depth <= levels; ++depth) {
        bytes += "<a>\n";
    }
    bytes += innermost;
    for (int depth = 2; depth <= levels; ++depth) {
        bytes += "</a>";
    }
    return bytes + "</abbreviations>\n";
}

// piece, times over (at least once).
std::string repeated(const std::string& piece, size_t times) {
    std::string bytes = piece;
    bytes.reserve(piece.size() * times);
    while (bytes.size() < piece.size() * times) {  // doubled, a few steps for megabytes
        bytes.append(bytes, 0, std::min(bytes.size(), piece.size() * times - bytes.size()));
    }
    return bytes;
}

TEST_F(AbbreviationFile, EntriesAreTheFirst512AndACountOfTheRest) {
    const auto clubs = [](int count) {
        std::string entities;
        for (int i = 0; i < count; ++i) {
            entities += entity("CLUB", "GER", "<short>C" + std::to_string(i) + "</short><full>F</full>");
        }
        return entities;
    };
    struct Case {
        std::string what;
        std::string bytes;
        AbbreviationFileOutcome outcome;
        size_t kept;
        size_t beyond;
    };
    const std::vector<Case> cases = {
        {"600 entries", document(clubs(600)), AbbreviationFileOutcome::Read, 512, 88},
        {"512 entries", document(clubs(512)), AbbreviationFileOutcome::Read, 512, 0},
        {"3 entries", document(clubs(3)), AbbreviationFileOutcome::Read, 3, 0},
        // all or nothing: a file read only up to its failure gives no entries and no count
        {"600 entries, then a mismatched tag", document(clubs(600) + "<entity><short>X</entity>"),
         AbbreviationFileOutcome::Malformed, 0, 0},
    };
    for (const Case& c : cases) {
        const AbbreviationFileEntries file = ReadAbbreviationEntries(write(c.bytes));
        EXPECT_EQ(file.read.outcome, c.outcome) << c.what;
        ASSERT_EQ(file.entries.size(), c.kept) << c.what;
        EXPECT_EQ(file.beyond, c.beyond) << c.what;
        for (size_t i = 0; i < file.entries.size(); ++i) {
            EXPECT_EQ(file.entries[i].abbrev, u"C" + cp1252ToUtf16(std::to_string(i))) << c.what;
        }
    }
}

// Whatever a file holds or expands to, a read holds the first 512 entries and little besides: the
// growth of the bytes held stays far below what keeping every entry (or every open element) takes.
TEST_F(AbbreviationFile, AReadHoldsLittleWhateverTheFile) {
    if (peakGrowthDuring([] {}) < 0) {
        GTEST_SKIP() << "the bytes held are counted by AddressSanitizer's allocator (the test preset)";
    }
    constexpr long long kBound = 16 << 20;
    constexpr size_t kTenMegabytes = 10'000'000;
    const std::string club =
        entity("CLUB", "GER", "<short>RSC</short><full>Rollsport-Club</full><city>K\xC3\xB6ln</city>");
    const size_t clubs = kTenMegabytes / club.size();
    struct Case {
        std::string what;
        std::function<std::string()> bytes;  // made when read: megabytes are not copied around
        AbbreviationFileOutcome outcome;
        size_t kept;
        size_t beyond;
    };
    const std::vector<Case> cases = {
        {"10 MB of entries", [&] { return document(repeated(club, clubs)); }, AbbreviationFileOutcome::Read,
         512, clubs - 512},
        {"entities expanding to 500,000 entries", expandingDocument, AbbreviationFileOutcome::Read, 512,
         500'000 - 512},
        {"3 MB of nested elements", [] { return "<abbreviations>" + repeated("<a>", 1'000'000); },
         AbbreviationFileOutcome::Malformed, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.bytes());
        AbbreviationFileEntries file;
        const long long growth = peakGrowthDuring([&] { file = ReadAbbreviationEntries(path); });
        EXPECT_EQ(file.read.outcome, c.outcome) << c.what << ": " << file.read.reason;
        EXPECT_EQ(file.entries.size(), c.kept) << c.what;
        EXPECT_EQ(file.beyond, c.beyond) << c.what;
        EXPECT_LT(growth, kBound) << c.what;
    }
}

// Elements nested four times as deep take the read at most about four times as long, not sixteen:
// nothing is built per level of nesting. Judged on the process's CPU time of the fastest of a few reads.
TEST_F(AbbreviationFile, NestedElementsTakeTimeInProportionToTheFile) {
    const auto fastestRead = [this](int levels) {
        const std::string path = write(nestedDocument(levels));
        double fastest = 1e9;
        for (int run = 0; run < 5; ++run) {
            const double start = cpuSeconds();
            ParseAbbreviationFile(path, [](const AbbreviationTexts&) {});
            fastest = std::min(fastest, cpuSeconds() - start);
        }
        return fastest;
    };
    const double small = fastestRead(20'000);
    const double large = fastestRead(80'000);
    EXPECT_LT(large, 8 * small) << small << " s, then " << large << " s";
}

TEST_F(AbbreviationFile, NestingDeeperThanAnAbbreviationFileIsRefusedAtItsLine) {
    struct Case {
        std::string what;
        std::string bytes;
        AbbreviationFileOutcome outcome;
        std::string reason;
        unsigned line;
        int handed;  // entities handed over before the read ended
    };
    const int bound = kMaxAbbreviationNesting;
    const std::string tooDeep = "elements nested too deeply";
    const std::vector<Case> cases = {
        {"nested to the bound", nestedDocument(bound), AbbreviationFileOutcome::Read, "", 0, 0},
        {"one level deeper", nestedDocument(bound + 1), AbbreviationFileOutcome::Malformed, tooDeep,
         static_cast<unsigned>(bound) + 2, 0},
        {"an empty entity one level deeper", nestedDocument(bound, "<entity/>"),
         AbbreviationFileOutcome::Malformed, tooDeep, static_cast<unsigned>(bound) + 2, 0},
        // an entity still open when the read stops is no entry
        {"an entity around an empty entity one level deeper",
         "<abbreviations><entity><short>A</short>" + repeated("<a>", static_cast<size_t>(bound) - 2) +
             "<entity/>",
         AbbreviationFileOutcome::Malformed, tooDeep, 1, 0},
        {"a mismatched tag", document(entity("CLUB", "GER", "<short>C<full>no end</full>")),
         AbbreviationFileOutcome::Malformed, "mismatched tag", 3, 0},
    };
    for (const Case& c : cases) {
        int handed = 0;
        const AbbreviationFileRead read =
            ParseAbbreviationFile(write(c.bytes), [&handed](const AbbreviationTexts&) { ++handed; });
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        EXPECT_EQ(read.reason, c.reason) << c.what;
        EXPECT_EQ(read.line, c.line) << c.what;
        EXPECT_EQ(handed, c.handed) << c.what;
    }
    // The main program ends on it as on any file that is not well-formed.
    const std::string path = write(nestedDocument(bound + 1));
    EXPECT_EXIT(LoadAbbreviations(path, true), ::testing::ExitedWithCode(255),
                "^Parse error at line " + std::to_string(bound + 2) + ":\n" + tooDeep + "\n$");
}

// ---- The table itself
// --------------------------------------------------------------------------------------

TEST(AbbreviationTable, SortsByTypeLocaleAndShortKeepingEqualOnesInOrder) {
    AbbreviationTable table;
    table.add(u"b", u"lower b", nullptr, nullptr, u"GER", u"CLUB");
    table.add(u"Z", u"1", nullptr, nullptr, u"GER", u"CLUB");
    table.add(u"A", u"assoc", nullptr, nullptr, u"GER", u"ASSOC");
    table.add(u"Z", u"2", nullptr, nullptr, u"GER", u"CLUB");
    table.add(u"M", u"cipa", nullptr, nullptr, u"CIPA", u"CLUB");
    table.add(u"AB", u"ab", nullptr, nullptr, u"GER", u"CLUB");
    table.sort();
    std::vector<std::u16string> order;
    for (int place = 0; place <= table.highestUsed(); ++place) {
        order.push_back(readUnitField(table.recordAtPlace(place).text.full));
    }
    EXPECT_EQ(order, (std::vector<std::u16string>{u"assoc", u"cipa", u"ab", u"1", u"2", u"lower b"}));
    EXPECT_EQ(table.record(6).sortPosition, -1);
    EXPECT_LT(table.compareKey(2, u"CLUB", u"GER", u"A"), 0);
    EXPECT_EQ(table.compareKey(5, u"CLUB", u"GER", u"AB"), 0);
    EXPECT_GT(table.compareKey(0, u"CLUB", u"GER", u"Z"), 0);
    // only the first 8 units of a key count
    table.set(0, u"ABCDEFGH", nullptr, nullptr, nullptr, u"GER", u"CLUB");
    EXPECT_EQ(table.compareKey(0, u"CLUB", u"GER", u"ABCDEFGHIJ"), 0);
}

TEST(AbbreviationTable, SetIgnoresSlotsOutsideTheTableAndKeepsMissingFields) {
    AbbreviationTable table;
    table.set(-1, u"A", nullptr, nullptr, nullptr, u"GER", u"CLUB");
    table.set(MVA, u"A", nullptr, nullptr, nullptr, u"GER", u"CLUB");
    EXPECT_EQ(table.highestUsed(), -1);
    table.set(3, u"A", u"Full", u"City", u"Assoc", u"GER", u"CLUB");
    table.set(3, u"B", nullptr, nullptr, nullptr, u"CIPA", u"FED");
    const AbbreviationFields& text = table.record(3).text;
    EXPECT_EQ(readUnitField(text.abbrev), u"B");
    EXPECT_EQ(readUnitField(text.full), u"Full");
    EXPECT_EQ(readUnitField(text.city), u"City");
    EXPECT_EQ(readUnitField(text.association), u"Assoc");
    EXPECT_EQ(readUnitField(text.locale), u"CIPA");
    EXPECT_EQ(table.findFree(), 0);
}

TEST(AbbreviationTableDeathTest, PreconditionsAreAsserted) {
    AbbreviationTable table;
    EXPECT_DEATH(table.set(0, nullptr, nullptr, nullptr, nullptr, u"GER", u"CLUB"), "pwszShort != NULL");
    EXPECT_DEATH(table.compareKey(MVA, u"CLUB", u"GER", u"A"), "a >= 0 && a < MVA");
}

}  // namespace
