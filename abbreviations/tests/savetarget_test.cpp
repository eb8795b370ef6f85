#include "abbreviations/savetarget.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "abbreviations/glossant.h"
#include "abbreviations/lookuporder.h"
#include "platform/sys/datafiles.h"

namespace fs = std::filesystem;

namespace {

// A scratch world: an empty current folder, the documents folder, a ROLLER_HOME candidate, an
// "installation" folder and an empty PATH. Everything is put back afterwards.
class SaveTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/savetarget-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* folder : {"cwd", "docs", "home", "install", "bin"}) {
            fs::create_directory(root_ / folder);
        }
        savedCwd_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        for (const char* name : {"ROLLER_HOME", "XDG_DOCUMENTS_DIR", "PATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        ::unsetenv("ROLLER_HOME");
        ::setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        ::setenv("PATH", (root_ / "bin").c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(savedCwd_);
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        fs::remove_all(root_);
    }

    static void touch(const fs::path& path) { std::ofstream(path) << "old"; }

    // What the editor writes at target is what the main program then loads.
    static void expectTheMainProgramLoads(const std::string& target) {
        cGlossant store;
        ASSERT_TRUE(AddAbbreviation(&store, u"RSC", u"Club", u"", u"", u"GER", u"CLUB"));
        ASSERT_TRUE(SaveAbbreviations(&store, target));
        bool located = false;
        const std::string path = LocateFile("ROLABBRV.XML", true, &located);
        EXPECT_TRUE(located);
        EXPECT_EQ(fs::canonical(path), fs::canonical(target));
    }

    fs::path root_;

  private:
    fs::path savedCwd_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(SaveTarget, WritesWhereTheMainProgramLooksFirst) {
    struct Case {
        const char* name;
        const char* loaded;      // relative to the scratch root, or "" when nothing was found
        bool writable;           // what the folder of the loaded file allows
        const char* rollerHome;  // relative to the scratch root, or nullptr
        const char* expected;    // relative to the scratch root
    };
    const Case cases[] = {
        {"found and writable", "home/RolAbbrv.XML", true, "home", "home/RolAbbrv.XML"},
        {"found read-only, no ROLLER_HOME", "install/ROLABBRV.XML", false, nullptr,
         "docs/roller/rolabbrv.xml"},
        {"found read-only, ROLLER_HOME set", "install/ROLABBRV.XML", false, "home", "home/rolabbrv.xml"},
        {"not found, no ROLLER_HOME", "", true, nullptr, "docs/roller/rolabbrv.xml"},
        {"not found, ROLLER_HOME set", "", true, "home", "home/rolabbrv.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "docs" / "roller");
        for (const char* folder : {"home", "install"}) {
            fs::remove_all(root_ / folder);
            fs::create_directory(root_ / folder);
        }
        if (c.rollerHome != nullptr) {
            ::setenv("ROLLER_HOME", (root_ / c.rollerHome).c_str(), 1);
        } else {
            ::unsetenv("ROLLER_HOME");
        }
        const bool found = *c.loaded != '\0';
        const std::string loaded = found ? (root_ / c.loaded).string() : "ROLABBRV.XML";
        if (found) {
            touch(loaded);
        }
        const std::string target = AbbreviationSaveTarget(
            loaded, found, [&](const std::string&, const std::string&) { return c.writable; });
        EXPECT_EQ(target, (root_ / c.expected).string());

        expectTheMainProgramLoads(target);
    }
}

// A ROLABBRV.XML in a folder of PATH that links into an installation: the replacement writes in the
// folder the link leads to, so that folder decides, not the link's own.
TEST_F(SaveTarget, ALinkedFileIsJudgedByTheFolderItLeadsTo) {
    struct Case {
        const char* name;
        bool targetWritable;   // what the installation folder allows
        const char* expected;  // relative to the scratch root
    };
    const Case cases[] = {
        {"the linked file's folder may be written", true, "bin/ROLABBRV.XML"},
        {"the linked file's folder is read-only", false, "home/rolabbrv.xml"},
    };
    ::setenv("ROLLER_HOME", (root_ / "home").c_str(), 1);
    const fs::path installed = root_ / "install" / "ROLABBRV.XML";
    const fs::path link = root_ / "bin" / "ROLABBRV.XML";
    touch(installed);
    fs::create_symlink(installed, link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "home");
        fs::create_directory(root_ / "home");
        // Every folder but the installation may be written.
        const std::string target = AbbreviationSaveTarget(
            link.string(), true, [&](const std::string& folder, const std::string& path) {
                if (folder != (root_ / "install").string()) {
                    return true;
                }
                EXPECT_EQ(path, installed.string());
                return c.targetWritable;
            });
        EXPECT_EQ(target, (root_ / c.expected).string());
        expectTheMainProgramLoads(target);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST_F(SaveTarget, AnotherSpellingInTheFallbackFolderIsReplacedNotDoubled) {
    ::setenv("ROLLER_HOME", (root_ / "home").c_str(), 1);
    touch(root_ / "home" / "ROLABBRV.XML");
    EXPECT_EQ(AbbreviationSaveTarget("ROLABBRV.XML", false), (root_ / "home" / "ROLABBRV.XML").string());
}

TEST_F(SaveTarget, TheDataFolderIsCreatedLevelByLevel) {
    ::setenv("XDG_DOCUMENTS_DIR", (root_ / "new" / "docs").c_str(), 1);
    const std::string target = AbbreviationSaveTarget("ROLABBRV.XML", false);
    EXPECT_EQ(target, (root_ / "new" / "docs" / "roller" / "rolabbrv.xml").string());
    EXPECT_TRUE(fs::is_directory(root_ / "new" / "docs" / "roller"));
}

TEST_F(SaveTarget, ALoadedFileInAWritableFolderIsKeptByTheRealCheck) {
    touch(root_ / "install" / "rolabbrv.xml");
    const std::string loaded = (root_ / "install" / "rolabbrv.xml").string();
    EXPECT_EQ(AbbreviationSaveTarget(loaded, true), loaded);
}

// A file written beside the abbreviation file that was not read: the judgement against where the lookup
// itself then goes. Every row writes the target and asks LocateFile which file a later load finds.
TEST_F(SaveTarget, AFileTheLookupWouldFindFirstIsTold) {
    struct Case {
        const char* name;
        const char* lacking;  // the file not read, relative to the scratch root
        const char* link;     // a link made beforehand, or nullptr
        const char* linkTo;   // where it leads
        const char* target;   // the file written
        FoundInstead expected;
    };
    const Case cases[] = {
        {"the current folder before ROLLER_HOME", "home/ROLABBRV.XML", nullptr, nullptr, "cwd/rolabbrv.xml",
         FoundInstead::FirstByName},
        {"in capitals in the current folder", "home/ROLABBRV.XML", nullptr, nullptr, "cwd/ROLABBRV.XML",
         FoundInstead::FirstByName},
        {"ROLLER_HOME before PATH", "bin/ROLABBRV.XML", nullptr, nullptr, "home/rolabbrv.xml",
         FoundInstead::FirstByName},
        {"the data folder before PATH", "bin/ROLABBRV.XML", nullptr, nullptr, "docs/roller/rolabbrv.xml",
         FoundInstead::FirstByName},
        {"an earlier folder reached through a link", "bin/ROLABBRV.XML", "alias", "home",
         "alias/rolabbrv.xml", FoundInstead::FirstByName},
        {"the exact spelling beside another", "cwd/rolabbrv.xml", nullptr, nullptr, "cwd/ROLABBRV.XML",
         FoundInstead::FirstByName},
        {"a spelling first in byte order", "cwd/rolabbrv.xml", nullptr, nullptr, "cwd/RolAbbrv.xml",
         FoundInstead::FirstByName},
        {"a spelling later in byte order", "cwd/RolAbbrv.xml", nullptr, nullptr, "cwd/rolabbrv.xml",
         FoundInstead::No},
        {"beside the exact spelling", "cwd/ROLABBRV.XML", nullptr, nullptr, "cwd/rolabbrv.xml",
         FoundInstead::No},
        {"a later folder", "cwd/ROLABBRV.XML", nullptr, nullptr, "home/rolabbrv.xml", FoundInstead::No},
        {"another name", "home/ROLABBRV.XML", nullptr, nullptr, "cwd/abbrev.xml", FoundInstead::No},
        {"a folder the lookup does not search", "home/ROLABBRV.XML", nullptr, nullptr, "install/rolabbrv.xml",
         FoundInstead::No},
        {"a link looked up first leads to it", "bin/ROLABBRV.XML", "cwd/ROLABBRV.XML", "install/mine.xml",
         "install/mine.xml", FoundInstead::ThroughLink},
        {"a link in its folder taken before it", "home/rolabbrv.xml", "home/ROLABBRV.XML", "install/mine.xml",
         "install/mine.xml", FoundInstead::ThroughLink},
        {"a link looked up after it", "home/ROLABBRV.XML", "bin/ROLABBRV.XML", "install/mine.xml",
         "install/mine.xml", FoundInstead::No},
    };
    ::setenv("ROLLER_HOME", (root_ / "home").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "docs" / "roller");
        fs::remove(root_ / "alias");
        // Emptied, not removed: the current folder must stay the one this process stands in.
        for (const char* folder : {"cwd", "home", "install", "bin"}) {
            for (const auto& entry : fs::directory_iterator(root_ / folder)) {
                fs::remove_all(entry.path());
            }
        }
        fs::create_directory(root_ / "docs" / "roller");
        touch(root_ / c.lacking);
        if (c.link != nullptr) {
            fs::create_symlink(root_ / c.linkTo, root_ / c.link);
        }
        bool found = false;
        const std::string lacking = LocateFile("ROLABBRV.XML", true, &found);
        ASSERT_TRUE(found);
        ASSERT_EQ(fs::canonical(lacking), root_ / c.lacking) << "what a Load finds";

        const std::string target = (root_ / c.target).string();
        const CoverOfFile cover = JudgeCover(target, lacking);
        EXPECT_EQ(cover.how, c.expected);
        EXPECT_EQ(cover.link, c.expected == FoundInstead::ThroughLink ? (root_ / c.link).string() : "");

        // What a later load finds once the target is written.
        touch(target);
        const std::string later = LocateFile("ROLABBRV.XML", true);
        EXPECT_EQ(fs::canonical(later), fs::canonical(c.expected == FoundInstead::No ? lacking : target));
    }
}
