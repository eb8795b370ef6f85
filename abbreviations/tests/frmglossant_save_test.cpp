// The abbreviation manager's Save and Save As against the files around it: one a later load would
// find before the file that was not read, and one another program made or changed since the Load.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStatusBar>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "abbreviations/frmglossant.h"
#include "abbreviations/tests/glossantwindow.h"
#include "ui/scripteduiservices.h"

// After a Load that did not read the file, Save As may not write a file that every later load finds
// before it: its entries would never be seen again. Where a link the operator may have made leads the
// lookup to the new file, the operator is asked. Every Save As runs as an operator's account.
TEST_F(GlossantWindow, SaveAsNeverHidesAFileThatWasNotRead) {
    for (const char* folder : {"install", "bin", "elsewhere"}) {
        fs::create_directories(root_ / folder);
    }
    const std::string cutOff =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>RSC</short></entity>\r\n";
    enum class Outcome { Refused, Asked, Written };
    struct Case {
        const char* what;
        const char* unread;  // relative to the scratch root
        bool inPart;         // read, but only in part (600 entries), instead of not read at all
        bool readOnly;       // to the operator, so that Save writes into ROLLER_HOME
        const char* link;    // a link named like the file, or nullptr
        const char* linkTo;
        const char* saveAs;
        int answer;  // to the question, mrNone when none is due
        Outcome outcome;
    };
    const Case cases[] = {
        {"the file in ROLLER_HOME, Save As to the current folder", "home/ROLABBRV.XML", false, false, nullptr,
         nullptr, "cwd/rolabbrv.xml", mrNone, Outcome::Refused},
        {"the file along PATH, Save As to ROLLER_HOME", "bin/ROLABBRV.XML", false, false, nullptr, nullptr,
         "home/rolabbrv.xml", mrNone, Outcome::Refused},
        {"the same name in capitals in the current folder", "cwd/rolabbrv.xml", false, true, nullptr, nullptr,
         "cwd/ROLABBRV.XML", mrNone, Outcome::Refused},
        {"a link looked up first leads to the new file, No", "home/ROLABBRV.XML", false, false,
         "cwd/ROLABBRV.XML", "elsewhere/mine.xml", "elsewhere/mine.xml", mrNo, Outcome::Asked},
        {"a link looked up first leads to the new file, Yes", "home/ROLABBRV.XML", false, false,
         "cwd/ROLABBRV.XML", "elsewhere/mine.xml", "elsewhere/mine.xml", mrYes, Outcome::Written},
        {"a file read only in part, Save As to the current folder", "home/ROLABBRV.XML", true, false, nullptr,
         nullptr, "cwd/rolabbrv.xml", mrNone, Outcome::Refused},
        {"a folder the lookup does not search", "home/ROLABBRV.XML", false, false, nullptr, nullptr,
         "elsewhere/rolabbrv.xml", mrNone, Outcome::Written},
    };
    // The lookup of every Load and every judgement searches this PATH; the test's own is put back
    // however the test ends.
    struct PathKept {
        std::string value = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ~PathKept() { ::setenv("PATH", value.c_str(), 1); }
    } pathKept;
    ::setenv("PATH", (root_ / "bin").c_str(), 1);
    window_.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"cwd", "home", "bin", "elsewhere"}) {
            emptyFolder(root_ / folder);
        }
        const fs::path unread = root_ / c.unread;
        const std::string bytes = c.inPart ? manyEntries(600) : cutOff;
        std::ofstream(unread, std::ios::binary) << bytes;
        fs::permissions(unread, c.readOnly
                                    ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                    : fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                         fs::perms::others_exec));
        if (c.link != nullptr) {
            fs::create_symlink(root_ / c.linkTo, root_ / c.link);
        }
        TScriptedUiServices ui;
        window_.Reset1Click();
        window_.Open1Click();
        const std::string loaded = window_.statusBar()->currentMessage().toStdString();
        ASSERT_EQ(fs::canonical(loaded), unread) << "what the Load found";
        type("TEdAbbrev", "ERC");
        window_.TntBitBtn2Click();

        ui.clear();
        const std::string saveAs = (root_ / c.saveAs).string();
        ui.answerFile(QString::fromStdString(saveAs));
        if (c.answer != mrNone) {
            ui.answer(c.answer);
        }
        const std::string lacking =
            loaded + (c.inPart ? " was loaded only in part (88 of its entries are not in the list)"
                               : " was not read (it cannot be parsed (line 4: no element found))");
        std::string expected;
        if (c.outcome == Outcome::Refused) {
            expected = "Save: Datei wurde nicht gespeichert!\n" + lacking + ": every later load would find " +
                       saveAs +
                       " before it, and its entries that are not in the list would never be seen again.\n";
        }
        if (c.answer != mrNone) {
            expected = "Save: " + lacking + ".\nOnce written, " + saveAs +
                       " will be found instead of it by every later load, through " +
                       (root_ / c.link).string() + ".\nWrite " + saveAs + " all the same?\n";
        }
        if (c.outcome == Outcome::Written) {
            expected += "Save: Datei " + saveAs + " wurde gespeichert\n";
        }
        EXPECT_EQ(saveAsOperator(ui, &TFrmGlossant::SaveAs1Click), expected);
        EXPECT_EQ(bytesOf(unread), bytes);
        EXPECT_EQ(fs::exists(saveAs), c.outcome == Outcome::Written);
        if (c.outcome == Outcome::Written) {
            EXPECT_NE(bytesOf(saveAs).find("<short>ERC</short>"), std::string::npos);
        }
    }
}

// Save writes over nothing that another program made or changed since the Load, nor, before any Load,
// over a file already there, unless the operator says Yes to it. A file Glossant saved itself is its own.
TEST_F(GlossantWindow, SaveAsksBeforeWritingOverAnotherProgramsFile) {
    enum class Before { Missing, Read, NoLoad, SavedSince };
    struct Case {
        const char* what;
        Before before;
        int answer;  // to the question, mrNone when none is due
    };
    const Case cases[] = {
        {"made between Load and Save, No", Before::Missing, mrNo},
        {"made between Load and Save, Yes", Before::Missing, mrYes},
        {"replaced between Load and Save, No", Before::Read, mrNo},
        {"replaced between Load and Save, Yes", Before::Read, mrYes},
        {"Save before any Load over an existing file, No", Before::NoLoad, mrNo},
        {"Save before any Load over an existing file, Yes", Before::NoLoad, mrYes},
        {"saved by Glossant itself since the Load", Before::SavedSince, mrNone},
    };
    const std::string others =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>OTHER</short></entity>\r\n</abbreviations>\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder(root_ / "home");
        if (c.before != Before::Missing) {
            writeEntries({{u"RSC", u"Club", u"", u"", u"GER", u"CLUB"}}, file_);
        }
        TScriptedUiServices ui;
        TFrmGlossant window;
        window.show();
        if (c.before != Before::NoLoad) {
            window.Open1Click();
        }
        const auto add = [&window](const char* abbrev) {
            window.findChild<QLineEdit*>("TEdAbbrev")->setText(abbrev);
            window.TEdChange();
            window.TntBitBtn2Click();
        };
        add("ERC");
        // Another program makes the file, or replaces it whole as a careful writer does; Glossant saves.
        if (c.before == Before::Missing) {
            std::ofstream(file_, std::ios::binary) << others;
        } else if (c.before == Before::Read) {
            std::ofstream(root_ / "other.tmp", std::ios::binary) << others;
            fs::rename(root_ / "other.tmp", file_);
        } else if (c.before == Before::SavedSince) {
            window.Save1Click();
            add("TSV");
        }
        const std::string before = bytesOf(file_);

        ui.clear();
        if (c.answer != mrNone) {
            ui.answer(c.answer);
        }
        window.Save1Click();
        std::string expected;
        if (c.answer != mrNone) {
            expected =
                "Save: " + file_.string() +
                (c.before == Before::NoLoad ? " is already there, and no Load has read it"
                                            : " was made or changed since the Load") +
                ": Save writes this list over it, and what it holds now is lost.\nSave all the same?\n";
        }
        const bool written = c.answer != mrNo;
        if (written) {
            expected += "Save: Datei " + file_.string() + " wurde gespeichert\n";
        }
        EXPECT_EQ(boxLines(ui), expected);
        if (written) {
            EXPECT_NE(bytesOf(file_).find("<short>ERC</short>"), std::string::npos) << bytesOf(file_);
            EXPECT_EQ(bytesOf(file_).find("<short>OTHER</short>"), std::string::npos);
        } else {
            EXPECT_EQ(bytesOf(file_), before);
        }
    }
}
