// The abbreviation manager's window driven as an operator would: load, add, update, save.
#include "abbreviations/frmglossant.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "abbreviations/tests/glossantwindow.h"
#include "platform/save/filelock.h"
#include "platform/sys/fileio.h"
#include "platform/sys/process.h"
#include "platform/sys/testing/asuser.h"
#include "ui/scripteduiservices.h"

namespace {

// Another program that holds a file's lock, as `flock FILE sleep 1000` would: taken on an open file of
// its own, which conflicts with every other open file of it, in this process too; let go when it ends.
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~LockHolder() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool holds() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

  private:
    int fd_;
};

}  // namespace

TEST_F(GlossantWindow, LoadAddUpdateAndSaveWriteWhatTheWriterWrites) {
    writeEntries({{u"RSC", u"Roller Sport Club", u"Berlin", u"LV Berlin", u"GER", u"CLUB"},
                  {u"DRIV", u"Deutscher Rollsport", u"Frankfurt", u"", u"GER", u"FED"}},
                 file_);
    window_.show();
    TScriptedUiServices ui;
    window_.Open1Click();
    ASSERT_EQ(window_.editBuffer().getCount(), 2);
    ASSERT_EQ(grid()->rowCount(), 3) << "two entries and the new row";
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(button()->text(), "Add");

    // Add at the new row.
    type("TEdAbbrev", "ERC");
    type("TEdLongName", QString::fromUtf8("Eissport \u00d6hringen"));
    type("TEdCity", "Ulm");
    EXPECT_TRUE(button()->isEnabled());
    window_.TntBitBtn2Click();
    EXPECT_EQ(window_.editBuffer().getCount(), 3);
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(cell(2, 1), "ERC");
    EXPECT_EQ(cell(2, 5), "CLUB") << "a new entry takes the first type";
    EXPECT_TRUE(edit("TEdAbbrev")->text().isEmpty());
    EXPECT_FALSE(button()->isEnabled());

    // Update the first entry.
    const int rsc = cell(0, 1) == "RSC" ? 0 : 1;
    clickRow(rsc);
    EXPECT_EQ(button()->text(), "Upd.");
    EXPECT_EQ(edit("TEdLongName")->text(), "Roller Sport Club");
    type("TEdLongName", "Rollsportclub");
    window_.TntBitBtn2Click();
    EXPECT_EQ(cell(rsc, 2), "Rollsportclub");
    EXPECT_EQ(window_.editBuffer().getCount(), 3);

    // An Add with an empty abbreviation stores nothing.
    window_.TntBitBtn2Click();
    EXPECT_EQ(window_.editBuffer().getCount(), 3);

    window_.Save1Click();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Save");
    EXPECT_EQ(ui.shown()[0].text,
              QString("Datei %1 wurde gespeichert").arg(QString::fromStdString(file_.string())));

    const fs::path expected = root_ / "expected.xml";
    const bool rscFirst = rsc == 0;
    std::vector<std::array<const char16_t*, 6>> entries;
    const std::array<const char16_t*, 6> rscEntry{u"RSC",       u"Rollsportclub", u"Berlin",
                                                  u"LV Berlin", u"GER",           u"CLUB"};
    const std::array<const char16_t*, 6> drivEntry{u"DRIV", u"Deutscher Rollsport", u"Frankfurt", u"", u"GER",
                                                   u"FED"};
    entries.push_back(rscFirst ? rscEntry : drivEntry);
    entries.push_back(rscFirst ? drivEntry : rscEntry);
    entries.push_back({u"ERC", u"Eissport \u00d6hringen", u"Ulm", u"", u"GER", u"CLUB"});
    writeEntries(entries, expected);
    EXPECT_EQ(bytesOf(file_), bytesOf(expected));
    int status = -1;
    ASSERT_TRUE(RunAndWait({"xmllint", "--noout", file_.string()}, status));
    EXPECT_EQ(status, 0);

    // Loading twice shows the file's entries once.
    window_.Open1Click();
    window_.Open1Click();
    EXPECT_EQ(window_.editBuffer().getCount(), 3);
}

TEST_F(GlossantWindow, AnUpdateKeepsTheEntrysOwnTypeAndCountry) {
    writeEntries({{u"WS", u"World Skate", u"Lausanne", u"", u"000", u"INTFED"}}, file_);
    window_.show();
    TScriptedUiServices ui;
    window_.Open1Click();
    clickRow(0);
    EXPECT_EQ(window_.findChild<QComboBox*>("TCBCountry")->currentText(), "000");
    EXPECT_EQ(window_.findChild<QComboBox*>("TCBType")->currentText(), "INTFED");
    type("TEdCity", "Lausanne VD");
    window_.TntBitBtn2Click();
    window_.Save1Click();
    const std::string saved = bytesOf(file_);
    EXPECT_NE(saved.find("locale=\"000\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Lausanne VD"), std::string::npos);
}

TEST_F(GlossantWindow, TheFiveHundredThirteenthEntryIsRefusedAndTheEditsKept) {
    cGlossant store;
    std::vector<std::u16string> names;
    for (int i = 0; i < cModAbbrev::MVA; ++i) {
        const std::string digits = std::to_string(i);
        names.push_back(u"C" + std::u16string(digits.begin(), digits.end()));
    }
    for (const std::u16string& name : names) {
        ASSERT_TRUE(AddAbbreviation(&store, name.c_str(), u"", u"", u"", u"GER", u"CLUB"));
    }
    ASSERT_TRUE(SaveAbbreviations(&store, file_.string()));
    window_.show();
    TScriptedUiServices ui;
    window_.Open1Click();
    ASSERT_EQ(window_.editBuffer().getCount(), cModAbbrev::MVA);
    type("TEdAbbrev", "NEW");
    type("TEdLongName", "Kept");
    window_.TntBitBtn2Click();
    EXPECT_EQ(window_.editBuffer().getCount(), cModAbbrev::MVA);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(edit("TEdAbbrev")->text(), "NEW");
    EXPECT_EQ(edit("TEdLongName")->text(), "Kept");
}

// A file of 600 entries, written by hand or by another tool: the list takes 512 and says so, and no save
// over that file may drop the 88 the operator never saw.
TEST_F(GlossantWindow, AFileLoadedOnlyInPartIsNeverSavedOver) {
    const std::string file = manyEntries(600);
    std::ofstream(file_, std::ios::binary) << file;
    window_.show();
    TScriptedUiServices ui;
    window_.Open1Click();
    EXPECT_EQ(window_.editBuffer().getCount(), cModAbbrev::MVA);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Load");
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.shown()[0].text, QString::fromStdString(file_.string()) +
                                      " holds more entries than the list takes (512): 88 of them were not "
                                      "loaded.\nSave will not write this list; Save As writes it to another "
                                      "file.");

    const QString refusal = "Datei wurde nicht gespeichert!\n" + QString::fromStdString(file_.string()) +
                            " was loaded only in part: 88 of its entries are not in the list and would be "
                            "lost.";
    ui.clear();
    window_.Save1Click();
    ui.answerFile(QString::fromStdString(file_.string()));
    window_.SaveAs1Click();
    const auto boxes = ui.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 2u) << "Save, and Save As to the same file";
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "Save");
        EXPECT_EQ(box.text, refusal);
    }
    EXPECT_EQ(bytesOf(file_), file);

    // Save As to another file writes what the list holds.
    ui.clear();
    const fs::path other = root_ / "first512.xml";
    ui.answerFile(QString::fromStdString(other.string()));
    window_.SaveAs1Click();
    ASSERT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message)[0].text,
              QString("Datei %1 wurde gespeichert").arg(QString::fromStdString(other.string())));
    cGlossant reread;
    EXPECT_EQ(ReadAbbreviations(&reread, other.string(), true).leftOut, 0);
    EXPECT_EQ(FindFreeAbbreviationSlot(&reread), -1) << "all 512 written";
    EXPECT_EQ(bytesOf(file_), file);
}

// The installed file of 600 entries lies in a folder the operator may not write, so Save's target is
// the user's folder, which every later load finds first: a save of the 512 there would hide the other
// 88 for good. Save refuses with the reason, and nothing is written that a later load would find.
TEST_F(GlossantWindow, APartLoadedListIsSavedNowhereThatALaterLoadFindsFirst) {
    fs::create_directories(root_ / "install");
    const fs::path installed = root_ / "install" / "ROLABBRV.XML";
    std::ofstream(installed, std::ios::binary) << manyEntries(600);
    const std::string before = bytesOf(installed);

    window_.show();
    TScriptedUiServices ui;
    loadAlongPath(root_ / "install");
    ASSERT_EQ(window_.statusBar()->currentMessage(), QString::fromStdString(installed.string()));
    ASSERT_EQ(window_.editBuffer().getCount(), cModAbbrev::MVA);
    type("TEdAbbrev", "ERC");
    window_.TntBitBtn2Click();
    ui.clear();

    const std::string refusal = "Save: Datei wurde nicht gespeichert!\n" + installed.string() +
                                " was loaded only in part: 88 of its entries are not in the list and would "
                                "be lost.\n";
    EXPECT_EQ(saveAsOperator(ui), refusal);
    // Save As to where Save writes (the dialog's own offer), in either spelling of the name, would hide
    // them the same way.
    for (const char* name : {"rolabbrv.xml", "ROLABBRV.XML"}) {
        SCOPED_TRACE(name);
        ui.clear();
        ui.answerFile(QString::fromStdString((root_ / "home" / name).string()));
        EXPECT_EQ(saveAsOperator(ui, &TFrmGlossant::SaveAs1Click), refusal);
    }
    EXPECT_TRUE(fs::is_empty(root_ / "home")) << "nothing that a later load finds first";
    EXPECT_TRUE(fs::is_empty(root_ / "cwd"));
    EXPECT_EQ(bytesOf(installed), before);
}

// A file that was not read (another program held it past the bound, it cannot be parsed) is named at
// Load with the reason, and no Save writes the list until a Load reads it: the earlier entries stay in
// the file. A Load that reads it lets Save write again.
TEST_F(GlossantWindow, AFileThatWasNotReadIsNeverSavedOver) {
    const std::string three =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>RSC</short></entity>\r\n"
        "<entity type=\"CLUB\" locale=\"GER\"><short>TSV</short></entity>\r\n"
        "<entity type=\"FED\" locale=\"GER\"><short>DRIV</short></entity>\r\n";
    const std::string file = file_.string();
    struct Case {
        const char* what;
        std::string bytes;
        bool held;  // by another program, past the bound
        std::string reason;
    };
    const Case cases[] = {
        {"held by another program", three + "</abbreviations>\r\n", true,
         "another program holds \"" + file + "\""},
        {"cut off", three, false, "it cannot be parsed (line 6: no element found)"},
        {"not well-formed", three + "<entity><short>X</entity>\r\n</abbreviations>\r\n", false,
         "it cannot be parsed (line 6: mismatched tag)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::ofstream(file_, std::ios::binary) << test.bytes;
        TScriptedUiServices ui;
        window_.show();
        {
            // The lock is held longer than Load waits (a short bound keeps the test quick) and let go
            // once Load has given up.
            std::optional<LockHolder> holder;
            if (test.held) {
                SetLockWaitBound(std::chrono::milliseconds(200));
                holder.emplace(file_.string());
                ASSERT_TRUE(holder->holds());
            }
            const auto start = std::chrono::steady_clock::now();
            window_.Open1Click();
            const auto took = std::chrono::steady_clock::now() - start;
            if (test.held) {
                EXPECT_GE(took, LockWaitBound());
                EXPECT_LT(took, LockWaitBound() + std::chrono::seconds(1)) << "Load waits the bound, no more";
                SetLockWaitBound(std::chrono::milliseconds(0));
            }
        }
        EXPECT_EQ(window_.editBuffer().getCount(), 0);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].caption, "Load");
        EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
        EXPECT_EQ(ui.shown()[0].text.toStdString(),
                  file + " was not read: " + test.reason +
                      ".\nSave will not write this list; Save As writes it to another file.");

        // An entry added, then Save, and Save As to the same file: both refused with the reason.
        type("TEdAbbrev", "ERC");
        window_.TntBitBtn2Click();
        ui.clear();
        window_.Save1Click();
        ui.answerFile(QString::fromStdString(file));
        window_.SaveAs1Click();
        const auto boxes = ui.shownOf(TScriptedUiServices::Kind::Message);
        ASSERT_EQ(boxes.size(), 2u);
        for (const auto& box : boxes) {
            EXPECT_EQ(box.caption, "Save");
            EXPECT_EQ(box.text.toStdString(), "Datei wurde nicht gespeichert!\n" + file + " was not read (" +
                                                  test.reason +
                                                  "): its entries are not in the list and would be lost.");
        }
        EXPECT_EQ(bytesOf(file_), test.bytes);

        // Reset throws the list away, not the reason: the file is still unread.
        window_.Reset1Click();
        ui.clear();
        window_.Save1Click();
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text.left(31), "Datei wurde nicht gespeichert!\n");
        EXPECT_EQ(bytesOf(file_), test.bytes);

        // Mended, the file is read, and Save writes again.
        std::ofstream(file_, std::ios::binary) << three + "</abbreviations>\r\n";
        ui.clear();
        window_.Open1Click();
        EXPECT_TRUE(ui.shown().empty());
        ASSERT_EQ(window_.editBuffer().getCount(), 3);
        type("TEdAbbrev", "ERC");
        window_.TntBitBtn2Click();
        window_.Save1Click();
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text.toStdString(), "Datei " + file + " wurde gespeichert");
        cGlossant reread;
        EXPECT_EQ(ReadAbbreviations(&reread, file_.string(), true).unread, "");
        EXPECT_EQ(FindFreeAbbreviationSlot(&reread), 4) << "the three earlier entries and the new one";
    }
}

// A Save or Save As that writes nothing says so on the first line of its box; one that failed gives the
// save's own reason on the next, as the main program's pages show a failed save, and a cancelled Save As
// has none to give. The file stays as it was.
TEST_F(GlossantWindow, ASaveThatFailsOrIsCancelledSaysSoAndWhyAndKeepsTheFile) {
    writeEntries({{u"RSC", u"Club", u"", u"", u"GER", u"CLUB"}}, file_);
    const std::string before = bytesOf(file_);
    window_.show();
    TScriptedUiServices ui;
    window_.Open1Click();
    const std::string missing = (root_ / "missing" / "rolabbrv.xml").string();
    const std::string noKey = (root_ / "nokey").string();
    const std::string notSaved = "Save: Datei wurde nicht gespeichert!";
    struct Case {
        const char* what;
        void (TFrmGlossant::*command)();
        std::string chosen;  // in the Save As dialog, empty: cancelled
        // The file belongs to a colleague in a group folder, so it is written in place, by an operator of
        // the group whose data folder takes no key for the journal.
        bool colleagues;
        std::string shown;
    };
    const Case cases[] = {
        {"Save As cancelled", &TFrmGlossant::SaveAs1Click, "", false, notSaved + "\n"},
        {"Save As into a folder that is not there", &TFrmGlossant::SaveAs1Click, missing, false,
         notSaved + "\nCannot save \"" + missing + "\": No such file or directory\n"},
        {"Save of a colleague's shared file without a key for its journal", &TFrmGlossant::Save1Click, "",
         true,
         notSaved + "\nCannot save \"" + file_.string() + "\": the key of this user's journals, \"" + noKey +
             "/scorvane/journal.key\", cannot be made or read: its folder \"" + noKey +
             "\" belongs to root: XDG_DATA_HOME (\"" + noKey +
             "\") leads into root's folders, not this user's, and they stay root's; in the shell that starts "
             "the program, point XDG_DATA_HOME at one lasting folder of this user's own on a local disk, the "
             "same at every start (export XDG_DATA_HOME='FOLDER'), FOLDER being that folder: a stopped save "
             "is finished only under the key kept there, which a folder that a restart clears (in /tmp) or a "
             "new one for each shell would lose\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        std::string shown;
        if (c.colleagues) {
            SKIP_WITHOUT_OTHER_USERS();
            constexpr gid_t kStaff = 4300;
            constexpr uid_t kColleague = kOtherUserId + 1;
            fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
            ASSERT_EQ(::chown((root_ / "home").c_str(), 0, kStaff), 0);
            ASSERT_EQ(::chmod((root_ / "home").c_str(), 02775), 0);
            ASSERT_EQ(::chown(file_.c_str(), kColleague, kStaff), 0);
            ASSERT_EQ(::chmod(file_.c_str(), 0664), 0);
            fs::create_directories(noKey);
            shown = AnswerAsUser(kOtherUserId, {kStaff}, [&] {
                ::setenv("XDG_DATA_HOME", noKey.c_str(), 1);
                (window_.*c.command)();
                return boxLines(ui);
            });
        } else {
            ui.answerFile(QString::fromStdString(c.chosen));
            (window_.*c.command)();
            shown = boxLines(ui);
            const auto dialogs = ui.shownOf(TScriptedUiServices::Kind::SaveFile);
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0].request.fileName, "rolabbrv.xml");
            EXPECT_EQ(dialogs[0].request.folder, QString::fromStdString((root_ / "home").string()));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bytesOf(file_), before);
    }
}

// ROLABBRV.XML in a folder of PATH links into an installation whose folder the operator may not write,
// though the file itself may be: the save goes to ROLLER_HOME, as it would for a plain file there, and
// the box says where it went.
TEST_F(GlossantWindow, ALinkIntoAFolderThatCannotBeWrittenSavesInRollerHome) {
    fs::create_directories(root_ / "install");
    fs::create_directories(root_ / "bin");
    const fs::path installed = root_ / "install" / "rolabbrv.xml";
    const fs::path link = root_ / "bin" / "ROLABBRV.XML";
    writeEntries({{u"RSC", u"Club", u"", u"", u"GER", u"CLUB"}}, installed);
    fs::create_symlink(installed, link);
    const std::string before = bytesOf(installed);

    window_.show();
    TScriptedUiServices ui;
    loadAlongPath(root_ / "bin");
    ASSERT_EQ(window_.statusBar()->currentMessage(), QString::fromStdString(link.string()));
    type("TEdAbbrev", "ERC");
    window_.TntBitBtn2Click();

    fs::permissions(installed, fs::perms::all &
                                   ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    const std::string shown = saveAsOperator(ui);

    const fs::path saved = root_ / "home" / "rolabbrv.xml";
    EXPECT_EQ(shown, "Save: Datei " + saved.string() + " wurde gespeichert\n");
    EXPECT_NE(bytesOf(saved).find("<short>ERC</short>"), std::string::npos) << bytesOf(saved);
    EXPECT_EQ(bytesOf(installed), before);
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(GlossantWindow, ResetEmptiesTheListButNotTheFile) {
    writeEntries({{u"RSC", u"Club", u"", u"", u"GER", u"CLUB"}}, file_);
    const std::string before = bytesOf(file_);
    window_.show();
    window_.Open1Click();
    window_.Reset1Click();
    EXPECT_EQ(window_.editBuffer().getCount(), 0);
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(button()->text(), "Add");
    EXPECT_EQ(bytesOf(file_), before);
}

// Entries live only in the window until they are saved: closing or loading over them asks first,
// and No keeps them.
TEST_F(GlossantWindow, UnsavedEntriesAreNotThrownAwayWithoutAQuestion) {
    window_.show();
    TScriptedUiServices ui;
    window_.close();
    EXPECT_TRUE(ui.shown().empty()) << "nothing entered, nothing to ask";

    window_.show();
    type("TEdAbbrev", "ERC");
    ui.answer(mrNo);
    window_.close();
    ASSERT_EQ(ui.shown().size(), 1u) << "typed but not added yet";
    EXPECT_EQ(ui.shown().back().caption, "Warning");
    EXPECT_TRUE(window_.isVisible());

    window_.TntBitBtn2Click();
    ASSERT_EQ(window_.editBuffer().getCount(), 1);
    ui.answer(mrNo);
    window_.Open1Click();
    EXPECT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(window_.editBuffer().getCount(), 1) << "No keeps the added entry";
    ui.answer(mrNo);
    window_.close();
    EXPECT_EQ(ui.shown().size(), 3u);
    EXPECT_TRUE(window_.isVisible());

    window_.Save1Click();  // into ROLLER_HOME: a box says so
    const size_t afterSave = ui.shown().size();
    window_.close();
    EXPECT_EQ(ui.shown().size(), afterSave) << "saved: closes without a question";
    EXPECT_FALSE(window_.isVisible());

    window_.show();
    type("TEdAbbrev", "RSC");
    window_.TntBitBtn2Click();
    ui.answer(mrYes);
    window_.close();
    EXPECT_FALSE(window_.isVisible()) << "Yes lets the entry go";
}
