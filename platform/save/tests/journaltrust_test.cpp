// Which journal a load or a save takes: only one that this user's key verifies, written for this very
// file, whatever its owner, mode and links show; another user's journal names that user; a broken,
// planted, huge or foreign thing at a journal's name is passed over and holds up no save.
#include "platform/save/savejournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/save/journalbytes.h"
#include "platform/save/journalkey.h"
#include "platform/save/journalnames.h"
#include "platform/save/tests/pasted.h"
#include "platform/save/tests/savepause.h"
#include "platform/save/tests/stoppedsave.h"
#include "platform/sys/fileio.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

using namespace stoppedsave;

TEST_F(StoppedSave, AJournalOfAnotherUserNamesThatUserAndLeavesTheFile) {
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); }), "");
    const std::string halfCopied = fileContents(path_);
    const std::string refusal = othersRefusal(path_, kSaver, JournalPathFor(path_));
    EXPECT_EQ(loadAs(kSecond), refusal);
    EXPECT_EQ(fileContents(path_), halfCopied);
    // A save by the second operator is refused the same way: it cannot finish the first one.
    EXPECT_EQ(AnswerAsUser(kSecond, {kStaff}, [&] { return save(path_); }), refusedSave(path_, refusal));
    EXPECT_EQ(journals().size(), 1u);

    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(loadAs(kSecond), kNew);
}

namespace {

// The journal of the earlier layout for a save of path from old to image: a checksum anyone can make
// ends it, so it proves nothing.
std::string earlierJournal(const std::string& old, const std::string& image) {
    std::vector<std::uint8_t> bytes = {'S', 'C', 'V', 'K'};
    bytes.resize(4 + 1 + 8 + 8 + 4 + 4);
    for (const std::size_t length : {old.size(), image.size()}) {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), old.begin(), old.end());
    bytes.insert(bytes.end(), image.begin(), image.end());
    const std::uint64_t check = ChecksumOf(bytes);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
    }
    return {bytes.begin(), bytes.end()};
}

}  // namespace

// A journal is applied only when the loading user's key verifies it: over a file that it shows half
// copied, one written under another user's key, or in the earlier layout, is never applied, whatever
// its owner and mode show. The load names the owner it cannot read, or says where the save it keeps is
// finished, and the journal stays.
TEST_F(StoppedSave, AJournalThatThisUsersKeyDoesNotVerifyIsNeverApplied) {
    const std::string saversKey = AnswerAsUser(kSaver, kStaffOnly, [] { return JournalKeyPath(); });
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;   // whose the journal then shows
        bool earlier;  // replaced by one of the earlier layout
    } cases[] = {
        {"the second operator's, private", 0600, kSecond, false},
        {"the second operator's, readable", 0644, kSecond, false},
        {"the second operator's, shown as the saver's (a share of one owner)", 0600, kSaver, false},
        {"the earlier layout, the saver's own", 0600, kSaver, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSecond, kStaffOnly, [&] { return save(path_); }),
                  "");
        ASSERT_EQ(journals().size(), 1u);
        const std::string journal = journals()[0];
        if (test.earlier) {
            std::ofstream(journal, std::ios::binary | std::ios::trunc) << earlierJournal(kOld, kNew);
        }
        ASSERT_EQ(::chown(journal.c_str(), test.owner, test.owner), 0);
        ASSERT_EQ(::chmod(journal.c_str(), test.mode), 0);
        const std::string halfCopied = fileContents(path_);
        const std::string earlier =
            " was written by an earlier version of this program, whose journals prove no writer, so it is "
            "not "
            "applied.\nThe journal may hold that ";
        const std::string owner = test.owner != kSaver ? userName(test.owner) : "";
        const bool others = test.mode == 0600 && test.owner != kSaver;
        const std::string loadRefusal =
            test.earlier
                ? "\"" + path_ +
                      "\" may be half saved: a save of it seems to have stopped, and its journal \"" +
                      journal + "\"" + earlier + "save, so keep \"" + journal +
                      "\" until then: it is finished by opening the file with that version"
            : others ? othersRefusal(path_, test.owner, JournalPathFor(path_))
                     : anotherKeysRefusal(path_, journal, writtenHereBy(kSecond), saversKey, owner);
        const std::string saveRefusal =
            test.earlier
                ? refusedSave(path_,
                              "\"" + path_ +
                                  "\" may be half saved by a save of it that stopped: its journal \"" +
                                  journal + "\"" + earlier + "stopped save, so keep \"" + journal +
                                  "\" until then: it is finished by opening the file with that version")
            : others ? refusedSave(path_, othersRefusal(path_, test.owner, JournalPathFor(path_)))
                     : anotherKeysSaveRefusal(path_, journal, writtenHereBy(kSecond), saversKey, owner);

        EXPECT_EQ(loadAs(kSaver), loadRefusal);
        EXPECT_EQ(saveAs(kSaver, path_), saveRefusal);
        EXPECT_EQ(saveRefusal.find("The save is kept"), std::string::npos);
        EXPECT_TRUE(fileContents(path_) == halfCopied);
        EXPECT_EQ(journals(), std::vector<std::string>{journal});
    }
}

// A journal that is not whole is passed over and kept (nothing proves whose it is), and it holds up
// no later save. One that is whole but that no key verifies, beside a file that holds its old image
// whole, is one the file has outgrown: the writer's own load on the computer where its save died
// removes it, as any later save would.
TEST_F(StoppedSave, ABrokenJournalIsPassedOverAndHoldsUpNoSave) {
    const struct {
        const char* what;
        void (*breakIt)(const std::string& journal);
        bool outgrown;
    } cases[] = {
        {"cut short", [](const std::string& journal) { std::filesystem::resize_file(journal, 1500); }, false},
        {"a byte of its code changed",
         [](const std::string& journal) {
             std::fstream file(journal, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(-10, std::ios::end);
             file.put('\x5a');
         },
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, {kStaff}, [&] { return save(path_); }), "");
        ASSERT_EQ(journals().size(), 1u);
        const std::string journal = journals()[0];
        test.breakIt(journal);
        const std::vector<std::string> left =
            test.outgrown ? std::vector<std::string>{} : std::vector<std::string>{journal};
        EXPECT_TRUE(loadAs(kSaver) == kOld);
        EXPECT_EQ(journals(), left);
        EXPECT_EQ(saveAs(kSaver, path_, kLater), "(saved)");
        EXPECT_TRUE(loadAs(kSaver) == kLater);
        EXPECT_EQ(journals(), left);
    }
}

// Owner, mode and access control list prove nothing of a journal, which shares show least
// faithfully: the saver's own journal is applied by its code, whatever they show.
TEST_F(StoppedSave, AJournalIsAppliedByItsCodeWhateverItsOwnerAndRightsShow) {
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        const char* acl;  // setfacl -m of the journal
    } cases[] = {
        {"the saver's, private", kSaver, 0600, nullptr},
        {"root's with the file's rights", 0, 0664, nullptr},
        {"root's with a write for everyone", 0, 0666, nullptr},
        {"the saver's with a write for another user", kSaver, 0660, "u:4244:rw"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly, [&] { return save(path_); }),
                  "");
        ASSERT_EQ(journals().size(), 1u);
        const std::string journal = journals()[0];
        ASSERT_EQ(::chown(journal.c_str(), test.owner, kStaff), 0);
        ASSERT_EQ(::chmod(journal.c_str(), test.mode), 0);
        if (test.acl != nullptr) {
            int status = 0;
            CommandOutput("setfacl -m " + std::string(test.acl) + " '" + journal + "' 2>&1", &status);
            ASSERT_EQ(status, 0);
        }
        EXPECT_TRUE(loadAs(kSaver) == kNew);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// A journal is trusted only when it is the loading user's own, private, with one link: a whole journal
// of this very file that another user wrote into a file of the victim and linked at the journal's
// name is never copied in, whether the victim writes the file through an access control list entry
// or is root.
TEST_F(StoppedSave, AJournalLinkedInByAnotherUserIsNeverCopiedIn) {
    const struct {
        const char* what;
        uid_t victim;  // who loads the file, and owns the file that is filled and linked
    } cases[] = {
        {"a user who may write the file through an access control list entry", kSaver},
        {"root", 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        // Root's file in a sticky folder of the group, which only the saver may write.
        ASSERT_EQ(::chmod(root_.path().c_str(), 03775), 0);
        ASSERT_EQ(::chown(path_.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
        int status = 0;
        CommandOutput("setfacl -m u:4242:rw '" + path_ + "' 2>&1", &status);
        ASSERT_EQ(status, 0);
        // A whole journal of this very file, taken from a stopped save of the saver.
        ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, kStaffOnly, [&] { return save(path_); }), "");
        ASSERT_EQ(journals().size(), 1u);
        const std::string journal = journals()[0];
        const std::string image = fileContents(journal);
        std::filesystem::remove(journal);
        // A file of the victim that the group may write: the second operator fills it and links it.
        const std::string bait = root_.file("X.ROL");
        std::ofstream(bait) << "the victim's notes";
        ASSERT_EQ(::chown(bait.c_str(), test.victim, kStaff), 0);
        ASSERT_EQ(::chmod(bait.c_str(), 0664), 0);
        ASSERT_EQ(AnswerAsUser(kSecond, kStaffOnly,
                               [&] {
                                   std::ofstream(bait, std::ios::binary | std::ios::trunc) << image;
                                   return ::link(bait.c_str(), journal.c_str()) == 0 ? std::string()
                                                                                     : std::strerror(errno);
                               }),
                  "");

        EXPECT_TRUE(loadAs(test.victim) == kOld);
        EXPECT_TRUE(fileContents(path_) == kOld);
        EXPECT_TRUE(fileContents(bait) == image) << "the linked file is left as it is";
    }
}

// A file made anew under the name of one whose save stopped never takes that save's journal, which
// is then removed: its bytes are no state the save could have left, or, made with the old bytes, it
// is another file by its inode and birth time.
TEST_F(StoppedSave, AFileMadeAnewUnderTheNameTakesNoOldJournal) {
    const struct {
        const char* what;
        const std::string& bytes;
    } cases[] = {{"other bytes", kLater}, {"the old bytes", kOld}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, kStaffOnly, [&] { return save(path_); }), "");
        ASSERT_EQ(journals().size(), 1u);
        std::filesystem::remove(path_);
        std::ofstream(path_, std::ios::binary) << test.bytes;
        ASSERT_EQ(::chown(path_.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);
        EXPECT_TRUE(loadAs(kSaver) == test.bytes);
        EXPECT_EQ(journals(), std::vector<std::string>{});
        EXPECT_TRUE(fileContents(path_) == test.bytes);
    }
}

// A huge sparse file at a journal's name, or where the link of the file's inode leads, is judged by
// its size: nothing of it is read, the load goes on with the file as it is, and little memory is taken.
TEST_F(StoppedSave, AHugeFileWhereAJournalMayLieIsNeverRead) {
    for (const bool behindTheLink : {false, true}) {
        SCOPED_TRACE(behindTheLink ? "behind the inode's link" : "at the journal's name");
        SetUp();
        std::string loaded = path_;
        if (behindTheLink) {
            // A save stopped with its journal named leaves the link; the file then goes by another name.
            ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, kStaffOnly, [&] { return save(path_); }),
                      "");
            loaded = root_.file("DATA009B.ROL");
            ASSERT_EQ(::rename(path_.c_str(), loaded.c_str()), 0);
        }
        const std::string journal = JournalPathFor(path_);
        std::filesystem::remove(journal);
        std::ofstream(journal).close();
        ASSERT_EQ(::truncate(journal.c_str(), off_t{1} << 40), 0);
        const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
            rusage before{};
            rusage after{};
            ::getrusage(RUSAGE_SELF, &before);
            const std::string bytes = load(loaded);
            ::getrusage(RUSAGE_SELF, &after);
            const bool small = after.ru_maxrss - before.ru_maxrss < 64 * 1024;  // kilobytes
            return (bytes == kOld ? std::string("old") : bytes.substr(0, 200)) +
                   (small ? "" : ", memory grew");
        });
        EXPECT_EQ(answer, "old");
        EXPECT_EQ(saveAs(kSaver, loaded), "(saved)");
        EXPECT_TRUE(fileContents(loaded) == kNew);
    }
}

// Anything but a journal at the journal's name, planted by another user of a sticky folder where the
// saver cannot remove it, is passed over by a load, and a save in place puts its journal under
// another name.
TEST_F(StoppedSave, AnythingElseAtTheJournalsNameIsPassedOverAndHoldsUpNoSave) {
    const struct {
        const char* what;
        int (*plant)(const char* path);
    } cases[] = {
        {"a FIFO", [](const char* path) { return ::mkfifo(path, 0666); }},
        {"a folder", [](const char* path) { return ::mkdir(path, 0777); }},
        {"an empty file", [](const char* path) { return ::close(::creat(path, 0644)); }},
        // Unreadable to the owner, so judged by its size alone: too small to hold the file.
        {"a private file smaller than the file",
         [](const char* path) {
             const int fd = ::creat(path, 0600);
             const int written = fd >= 0 ? ::ftruncate(fd, 200) : -1;
             return fd >= 0 ? (::close(fd) | written) : -1;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(::chmod(root_.path().c_str(), 01775), 0);
        const std::string journal = JournalPathFor(path_);
        ASSERT_EQ(AnswerAsUser(kSecond, kStaffOnly,
                               [&] { return test.plant(journal.c_str()) == 0 ? "" : std::strerror(errno); }),
                  "");
        EXPECT_TRUE(loadAs(kSaver) == kOld);
        EXPECT_EQ(saveAs(kSaver, path_), "(saved)");
        EXPECT_TRUE(loadAs(kSaver) == kNew);
        EXPECT_EQ(
            SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly, [&] { return save(path_, kLater); }),
            "");
        EXPECT_TRUE(loadAs(kSaver) == kLater) << "the journal under the other name is found";
        EXPECT_EQ(journals(), std::vector<std::string>{journal});
        EXPECT_EQ(root_.names().size(), 2u) << "nothing else was left";
    }
}

// A save in place that stopped under one key (the operator's laptop) while a load runs under another
// (his spare laptop, or another account), which has a stopped save of its own in another file: the load
// and the save are refused, the file stays as it is and the journal is kept, and the refusal says where
// the save is finished without advising anything that loses it or the spare's own key. The first key
// then finishes it, or the spare, following the refusal's command with a copy of the first key; either
// way the spare's own stopped save is still finished by its own key.
TEST_F(StoppedSave, AStoppedSaveUnderAnotherKeyIsKeptUntilThatKeyFinishesIt) {
    const struct {
        const char* what;
        bool copyFailed;    // answered as done, its copy failed half way; else killed half way
        bool followAdvice;  // the spare follows the refusal's command; else the laptop loads
    } cases[] = {
        {"killed half way through the copy, finished on the laptop", false, false},
        {"answered as done with its copy failed, finished on the spare as the refusal says", true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        const std::string laptop = dataHomeFor(homes, "laptop", kSaver);
        const std::string spare = dataHomeFor(homes, "spare", kSaver);
        // The spare's own save of another file, stopped half way.
        const std::string own = root_.file("DATA002B.ROL");
        std::ofstream(own, std::ios::binary) << kOld;
        ASSERT_EQ(::chown(own.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(own.c_str(), 0664), 0);
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly,
                               [&] { return withKeyIn(spare, [&] { return save(own, kLater); }); }),
                  "");
        const std::string sparesKey = fileContents(keyIn(spare));
        if (test.copyFailed) {
            ASSERT_EQ(saveWhoseCopyFails(path_, laptop), "(saved)");
        } else {
            ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly,
                                   [&] { return withKeyIn(laptop, [&] { return save(path_); }); }),
                      "");
        }
        const std::string journal = JournalPathFor(path_);
        ASSERT_EQ(journals().size(), 2u);
        const std::string halfCopied = fileContents(path_);
        ASSERT_TRUE(halfCopied != kOld && halfCopied != kNew);

        const std::string refusal = anotherKeysRefusal(path_, journal, writtenHereBy(kSaver), keyIn(spare));
        const auto onSpare = [&](const std::function<std::string()>& ask) {
            return AnswerAsUser(kSaver, kStaffOnly, [&] { return withKeyIn(spare, ask); });
        };
        EXPECT_EQ(onSpare([&] { return load(path_); }), refusal);
        const std::string saved = onSpare([&] { return save(path_, kLater); });
        EXPECT_EQ(saved, anotherKeysSaveRefusal(path_, journal, writtenHereBy(kSaver), keyIn(spare)));
        for (const std::string& told : {refusal, saved}) {
            EXPECT_FALSE(advisesLosingTheSave(told, journal, keyIn(spare))) << told;
        }
        EXPECT_TRUE(fileContents(path_) == halfCopied);
        EXPECT_EQ(journals().size(), 2u);

        if (test.followAdvice) {
            // The laptop's key comes over on a stick, as a file of the operator's own.
            const std::string stick = homes.file("laptop.key");
            std::filesystem::copy_file(keyIn(laptop), stick);
            ASSERT_EQ(::chown(stick.c_str(), kSaver, kSaver), 0);
            const std::string loaded = onSpare([&] {
                const std::string folder = followTheCopiedKeyAdvice(refusal, stick);
                return folder.starts_with("/") ? withKeyIn(folder, [&] { return load(path_); }) : folder;
            });
            EXPECT_TRUE(loaded == kNew) << loaded.substr(0, 300);
        } else {
            EXPECT_TRUE(AnswerAsUser(kSaver, kStaffOnly,
                                     [&] { return withKeyIn(laptop, [&] { return load(path_); }); }) == kNew);
        }
        EXPECT_TRUE(fileContents(keyIn(spare)) == sparesKey) << "the spare's own key stays";
        EXPECT_TRUE(onSpare([&] { return load(own); }) == kLater) << "the spare's own stopped save";
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// A key put back from a backup as readable by others proves nothing: a save in place is refused and
// the file stays as it is; a load of a file that this user's stopped save left half copied says what
// is wrong with the key first, keeps the journal, and advises nothing that loses the save. Once the
// key is private again, as the refusal says, the load finishes the save.
TEST_F(StoppedSave, AKeyThatOthersMayReadIsNamedWithWhatToDo) {
    TempFolder homes;
    const std::string home = dataHomeFor(homes, "home", kSaver);
    const std::string key = keyIn(home);
    const auto asSaver = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kSaver, kStaffOnly, [&] { return withKeyIn(home, ask); });
    };
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly,
                           [&] { return withKeyIn(home, [&] { return save(path_); }); }),
              "");
    ASSERT_EQ(journals().size(), 1u);
    const std::string journal = journals()[0];
    const std::string halfCopied = fileContents(path_);
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);

    const std::string problem = "the key of this user's journals, \"" + key +
                                "\", may be read by others, and a key that others may read proves nothing; "
                                "make it private (chmod 600 '" +
                                key +
                                "'); if another user could have read it, once it is private open the files "
                                "of this account's stopped "
                                "saves first, then move it out of the way, keeping it (mv -n '" +
                                key + "' '" + key +
                                ".exposed'), so that the next save in place makes a new key";
    const std::string loaded = asSaver([&] { return load(path_); });
    EXPECT_TRUE(loaded.starts_with(
        "\"" + path_ + "\" may be half saved: a save of it seems to have stopped, and its journal \"" +
        journal + "\" cannot be verified here: " + problem + ".\nThe journal may hold that save, so keep \"" +
        journal + "\" until then: once this account's key is in order, open the file again;"))
        << loaded.substr(0, 600);
    EXPECT_FALSE(advisesLosingTheSave(loaded, journal)) << loaded;
    EXPECT_EQ(asSaver([&] { return save(path_, kLater); }), "Cannot save \"" + path_ + "\": " + problem);
    EXPECT_TRUE(fileContents(path_) == halfCopied);
    EXPECT_EQ(journals(), std::vector<std::string>{journal});

    ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
    EXPECT_TRUE(asSaver([&] { return load(path_); }) == kNew);
    EXPECT_EQ(asSaver([&] { return save(path_, kLater); }), "(saved)");
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

// One operator's machines take turns on a file, each one's save stopped after its copy and before its
// journal went (a power cut soon after a save does the same): each next machine's load finds the file
// whole and removes the journal it has outgrown, whoever wrote it, so none is left to refuse its
// writer's next load or to take one of the journal's names. Rounds of two machines and of four, as
// many as there are names.
TEST_F(StoppedSave, AJournalTheFileHasOutgrownLocksNoOneOut) {
    for (const int machines : {2, 4}) {
        SCOPED_TRACE(std::to_string(machines) + " machines");
        SetUp();
        TempFolder homes;
        std::vector<std::string> keys;
        std::vector<std::string> saved;
        for (int machine = 0; machine < machines; ++machine) {
            keys.push_back(dataHomeFor(homes, "machine" + std::to_string(machine), kSaver));
            saved.push_back(PatternedBytes(2500 + 300 * std::size_t(machine), 19 + 2 * unsigned(machine)));
        }
        const auto on = [&](int machine, const std::function<std::string()>& ask) {
            return AnswerAsUser(kSaver, kStaffOnly,
                                [&] { return withKeyIn(keys[std::size_t(machine)], ask); });
        };
        for (int machine = 0; machine < machines; ++machine) {
            SCOPED_TRACE("machine " + std::to_string(machine));
            const std::string before = machine == 0 ? kOld : saved[std::size_t(machine) - 1];
            EXPECT_TRUE(on(machine, [&] { return load(path_); }) == before);
            ASSERT_EQ(SaveEndingAt(SaveStep::FileCopied, kSaver, kStaffOnly,
                                   [&] {
                                       return withKeyIn(keys[std::size_t(machine)], [&] {
                                           return save(path_, saved[std::size_t(machine)]);
                                       });
                                   }),
                      "");
            EXPECT_EQ(journals().size(), 1u) << "only the stopped save's own journal";
        }
        EXPECT_TRUE(on(0, [&] { return load(path_); }) == saved.back());
        EXPECT_EQ(journals(), std::vector<std::string>{});
        EXPECT_EQ(on(0, [&] { return save(path_, kLater); }), "(saved)");
        EXPECT_TRUE(on(machines - 1, [&] { return load(path_); }) == kLater);
    }
}

// A save in place answered as done whose copy failed half way; the operator moves the half-saved file
// aside and puts the backup back under its name. No load or save of the restored file, under the
// writer's key or another, takes the journal away that the file moved aside still needs: its link
// named after the inode still leads there, and the file moved aside then loads whole.
TEST_F(StoppedSave, ARenamedHalfSavedFileKeepsItsJournalBesideARestoredBackup) {
    for (const bool anotherKey : {false, true}) {
        SCOPED_TRACE(anotherKey ? "the restored file used under another key" : "under the writer's key");
        SetUp();
        TempFolder homes;
        const std::string laptop = dataHomeFor(homes, "laptop", kSaver);
        const std::string other = anotherKey ? dataHomeFor(homes, "other", kSaver) : laptop;
        const auto with = [&](const std::string& dataHome, const std::function<std::string()>& ask) {
            return AnswerAsUser(kSaver, kStaffOnly, [&] { return withKeyIn(dataHome, ask); });
        };
        ASSERT_EQ(saveWhoseCopyFails(path_, laptop), "(saved)");
        const std::vector<std::string> journal = journals();
        ASSERT_EQ(journal.size(), 1u);
        const std::string aside = root_.file("DATA001B.half");
        ASSERT_EQ(::rename(path_.c_str(), aside.c_str()), 0);
        std::ofstream(path_, std::ios::binary) << kOld;  // the backup
        ASSERT_EQ(::chown(path_.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);

        EXPECT_TRUE(with(other, [&] { return load(path_); }) == kOld);
        EXPECT_EQ(with(other, [&] { return save(path_, kLater); }), "(saved)");
        EXPECT_TRUE(with(other, [&] { return load(path_); }) == kLater);
        EXPECT_TRUE(with(laptop, [&] { return load(path_); }) == kLater);
        EXPECT_EQ(journals(), journal);

        EXPECT_TRUE(with(laptop, [&] { return load(aside); }) == kNew) << "the file moved aside";
        EXPECT_TRUE(with(laptop, [&] { return load(path_); }) == kLater);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// A member of a sticky group folder plants a readable journal naming a colleague on another computer,
// shaped so that the file looks stopped half way through its copy. The refusal says that the writer is
// only what the journal claims and names the member whom the file system shows as its owner; the file
// and the journal stay as they are.
TEST_F(StoppedSave, APlantedJournalNamesItsOwnerBesideTheWriterItClaims) {
    ASSERT_EQ(::chmod(root_.path().c_str(), 03775), 0);
    const std::string journal = JournalPathFor(path_);
    // Sector by sector the file is the journal's new image first and its old image after.
    std::string image = kOld.substr(0, kSector) + PatternedBytes(2500, 31);
    std::string old = PatternedBytes(kSector, 37) + kOld.substr(kSector);
    JournalPieces pieces =
        JournalOf(FileIdentity{}, {reinterpret_cast<const std::uint8_t*>(old.data()), old.size()},
                  {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()}, JournalKey{});
    // The host and the user, 64 bytes each, come before the 48 bytes of the process that wrote it.
    const std::size_t hints = pieces.header.size() - 48 - 2 * 64;
    std::fill_n(pieces.header.begin() + std::ptrdiff_t(hints), 2 * 64, 0);
    for (const auto& [at, text] :
         {std::pair{hints, std::string("judge-laptop")}, std::pair{hints + 64, std::string("colleague")}}) {
        std::copy(text.begin(), text.end(), pieces.header.begin() + std::ptrdiff_t(at));
    }
    std::string planted;
    for (const std::span<const std::uint8_t> piece : pieces.inOrder()) {
        planted.append(piece.begin(), piece.end());
    }
    ASSERT_EQ(AnswerAsUser(kSecond, kStaffOnly,
                           [&] {
                               std::ofstream(journal, std::ios::binary) << planted;
                               return ::chmod(journal.c_str(), 0644) == 0 ? "" : std::strerror(errno);
                           }),
              "");
    const std::string key = AnswerAsUser(kSaver, kStaffOnly, [] { return JournalKeyPath(); });

    EXPECT_EQ(loadAs(kSaver),
              anotherKeysRefusal(path_, journal, "colleague on judge-laptop", key, userName(kSecond)));
    EXPECT_EQ(saveAs(kSaver, path_),
              anotherKeysSaveRefusal(path_, journal, "colleague on judge-laptop", key, userName(kSecond)));
    EXPECT_TRUE(fileContents(path_) == kOld);
    EXPECT_TRUE(fileContents(journal) == planted);
}

// In a group folder, an operator's save is killed once it has named its journal, before its copy. The
// colleague cannot read that operator's journal and is refused, told who clears it; the writer opens
// the file once on the computer where the save died, which takes the dead save's journal away. Then
// the colleague loads and saves, and yesterday's backup put back over the file loads too.
TEST_F(StoppedSave, TheWritersLoadWhereItsSaveDiedClearsTheGroupsRefusal) {
    ASSERT_EQ(::chmod(root_.path().c_str(), 02775), 0);
    ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, {kStaff}, [&] { return save(path_); }), "");
    ASSERT_EQ(journals().size(), 1u);
    const std::string refusal = othersRefusal(path_, kSaver, journals()[0]);
    EXPECT_EQ(loadAs(kSecond), refusal);
    EXPECT_EQ(saveAs(kSecond, path_, kLater), refusedSave(path_, refusal));

    EXPECT_TRUE(loadAs(kSaver) == kOld);
    EXPECT_EQ(journals(), std::vector<std::string>{});
    EXPECT_TRUE(loadAs(kSecond) == kOld);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << kLater;  // cp of the backup: the same inode
    EXPECT_TRUE(loadAs(kSaver) == kLater);
    EXPECT_EQ(saveAs(kSecond, path_, kNew), "(saved)");
    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

// An operator's save is killed half way through its copy; the half-saved file is moved aside and the
// backup put back under its name. The colleague, who cannot read the journal, is told to have the
// writer open the file moved aside, whose stopped save keeps the journal; once the writer has, the
// colleague loads and saves the backup.
TEST_F(StoppedSave, TheRefusalToTheGroupNamesTheHalfSavedFileMovedAside) {
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); }), "");
    ASSERT_EQ(journals().size(), 1u);
    const std::string journal = journals()[0];
    const std::string aside = root_.file("DATA001B.bad");
    ASSERT_EQ(::rename(path_.c_str(), aside.c_str()), 0);
    std::ofstream(path_, std::ios::binary) << kOld;
    ASSERT_EQ(::chown(path_.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);

    EXPECT_EQ(loadAs(kSecond), othersRefusal(path_, kSaver, journal, aside));
    EXPECT_TRUE(loadAt(aside, kSaver) == kNew);
    EXPECT_EQ(journals(), std::vector<std::string>{});
    EXPECT_TRUE(loadAs(kSecond) == kOld);
    EXPECT_EQ(saveAs(kSecond, path_, kLater), "(saved)");
    EXPECT_TRUE(loadAs(kSaver) == kLater);
}

// The saver's save stops half way under his key; then the key is moved aside, as a team's key asks
// (into a data folder of its own) or because others could read it. His next load is refused: the
// journal was written under an earlier key of his, never blamed on another computer, and the key moved
// aside is named with the command filled in for it, which, run as written, finishes the save. No key is
// at this account's key's name meanwhile, and the refusal names none there.
TEST_F(StoppedSave, AStoppedSaveUnderAnEarlierKeyOfThisAccountNamesThatKey) {
    const struct {
        const char* what;
        const char* moveAside;  // run in the saver's home
        bool exposed;
    } cases[] = {
        {"set aside for a team's key",
         "D=$(mktemp -d ~/scorvane-own-key.XXXXXX) && mkdir -m 700 \"$D/scorvane\" && "
         "mv -n ~/.local/share/scorvane/journal.key \"$D/scorvane/\" && echo \"$D/scorvane/journal.key\"",
         false},
        {"moved aside because others could read it",
         "mv -n ~/.local/share/scorvane/journal.key ~/.local/share/scorvane/journal.key.exposed && "
         "echo ~/.local/share/scorvane/journal.key.exposed",
         true},
    };
    TempFolder homes;
    ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        const std::string home = homes.file(test.exposed ? "exposed" : "team");
        std::filesystem::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), kSaver, kSaver), 0);
        const auto asSaver = [&](const std::function<std::string()>& ask) {
            return AnswerAsUser(kSaver, kStaffOnly, [&] {
                ::setenv("HOME", home.c_str(), 1);
                return ask();
            });
        };
        const auto inShell = [&](const std::string& command) {
            return asSaver([&] {
                int status = 0;
                std::string out = CommandOutput("{ " + command + "; } 2>&1", &status);
                out.erase(out.find_last_not_of('\n') + 1);
                return status == 0 ? out : "(failed: " + out + ")";
            });
        };
        savepause::gStep = SaveStep::FileHalfCopied;
        ASSERT_EQ(asSaver([&] {
                      SetSaveStepHook(savepause::endAtStep);
                      return save(path_);
                  }),
                  "");
        const std::string journal = JournalPathFor(path_);
        const std::string moved = inShell(test.moveAside);
        ASSERT_TRUE(std::filesystem::is_regular_file(moved)) << moved;

        const std::string refusal = asSaver([&] { return load(path_); });
        const std::string command =
            "  D=$(mktemp -d) &&\n  mkdir -m 700 \"$D/scorvane\" &&\n  cp '" + moved +
            "' \"$D/scorvane/journal.key\" &&\n  chmod 600 \"$D/scorvane/journal.key\" "
            "&&\n  export XDG_DATA_HOME=\"$D\"";
        EXPECT_EQ(
            refusal,
            "\"" + path_ + "\" may be half saved: a save of it seems to have stopped, and its journal \"" +
                journal +
                "\" was written under an earlier key of this account, not under its key now (written, it "
                "says, by " +
                writtenHereBy(kSaver) +
                ", which only the journal claims).\nThe journal may hold that save, "
                "so keep \"" +
                journal +
                "\" until then: it is finished here under the key it was written under, putting no key "
                "at \"" +
                home +
                "/.local/share/scorvane/journal.key\", where this account's own key belongs (none is "
                "there now; its next save in place makes one). The keys of this account moved "
                "aside that are here: \"" +
                moved + "\"" +
                (test.exposed ? " (moved aside because others could read it: use it only if no one else "
                                "could have)"
                              : "") +
                ". With the first, run in a shell\n" + command + kThenOpen +
                "; where no key of this "
                "account verifies it, it was written on another computer with the same host name and "
                "user, and is finished there");
        EXPECT_FALSE(advisesLosingTheSave(refusal, journal));
        const std::string dataHome = inShell(command + " && echo \"$D\"");
        EXPECT_TRUE(asSaver([&] { return withKeyIn(dataHome, [&] { return load(path_); }); }) == kNew);
        EXPECT_EQ(journals(), std::vector<std::string>{});
        EXPECT_TRUE(asSaver([&] { return load(path_); }) == kNew);
    }
}

// Every command that a stopped save's refusals give, pasted at a bash prompt by the user it addresses
// (root where it says so) in a folder of each awkward name, runs nothing of the name, clears the
// refusal, and keeps what it moves aside: a journal that fits nothing, moved aside by the reader; one of
// an account that is gone, and a colleague's folder at every journal's name, moved aside by root; and
// the copy of an earlier key of this account, in a home of that name.
TEST_F(StoppedSave, TheCommandsOfAStoppedSavesRefusalsRunNothingOfAFoldersName) {
    enum Refusal { FitsNothing, AccountGone, NamesTaken, EarlierKey };
    const struct {
        const char* what;
        Refusal refusal;
    } refusals[] = {
        {"a journal that fits nothing", FitsNothing},
        {"the stopped save of an account that is gone", AccountGone},
        {"every journal name taken by a colleague's folder", NamesTaken},
        {"a stopped save under an earlier key of this account", EarlierKey},
    };
    TempFolder pasteHomes;
    ASSERT_EQ(::chmod(pasteHomes.path().c_str(), 0755), 0);
    int number = 0;
    for (const std::string& name : pasted::kAwkwardNames) {
        for (const auto& test : refusals) {
            SCOPED_TRACE(name + ": " + test.what);
            SetUp();
            // The folder of that name holds the file, or, for an earlier key, is the saver's home.
            const std::string folder = root_.file(name);
            std::filesystem::create_directory(folder);
            const bool home = test.refusal == EarlierKey;
            ASSERT_EQ(::chown(folder.c_str(), home ? kSaver : 0, home ? kSaver : kStaff), 0);
            ASSERT_EQ(::chmod(folder.c_str(), home ? 0700 : test.refusal == NamesTaken ? 03775 : 0775), 0);
            const std::string path = home ? path_ : folder + "/DATA001B.ROL";
            if (!home) {
                ASSERT_EQ(::rename(path_.c_str(), path.c_str()), 0);
            }
            const std::string journal = JournalPathFor(path);
            const std::string pasteHome = dataHomeFor(pasteHomes, std::to_string(++number), kSaver);
            const auto asSaver = [&](const std::function<std::string()>& ask) {
                return AnswerAsUser(kSaver, kStaffOnly, [&] {
                    if (home) {
                        ::setenv("HOME", folder.c_str(), 1);
                    }
                    return ask();
                });
            };
            if (test.refusal == NamesTaken) {
                for (const std::string& taken : JournalNamesOf(path)) {
                    ASSERT_EQ(
                        AnswerAsUser(kSecond, kStaffOnly,
                                     [&] { return ::mkdir(taken.c_str(), 0755) == 0 ? "" : "not made"; }),
                        "");
                }
            } else {
                savepause::gStep = SaveStep::FileHalfCopied;
                ASSERT_EQ(asSaver([&] {
                              SetSaveStepHook(savepause::endAtStep);
                              return save(path);
                          }),
                          "");
            }
            if (test.refusal == FitsNothing) {
                std::ofstream(path, std::ios::binary | std::ios::trunc) << kLater;  // the same inode
            }
            if (home) {
                ASSERT_TRUE(pasted::PasteAs(kSaver, kStaffOnly,
                                            "D=$(mktemp -d ~/scorvane-own-key.XXXXXX) && mkdir -m 700 "
                                            "\"$D/scorvane\" && mv -n ~/.local/share/scorvane/journal.key "
                                            "\"$D/scorvane/\"",
                                            folder, pasteHome)
                                .succeeded);
            }
            const std::string held = fileContents(path);
            const std::string kept = journal + ".kept";
            const std::string heldJournal = test.refusal == NamesTaken ? "" : fileContents(journal);

            const std::string refused = test.refusal == NamesTaken    ? saveAs(kSaver, path, kNew)
                                        : test.refusal == AccountGone ? loadAt(path, kSecond)
                                                                      : asSaver([&] { return load(path); });
            const std::vector<pasted::Command> commands = pasted::CommandsIn(refused);
            const std::string lines = pasted::ShellLinesIn(refused);
            ASSERT_EQ(commands.size() + (lines.empty() ? 0 : 1), 1u) << refused;
            const bool asRoot =
                !commands.empty() && (commands[0].asRoot || refused.find("root can") != std::string::npos);
            const pasted::Paste paste = pasted::PasteAs(
                asRoot ? 0 : kSaver, asRoot ? std::vector<gid_t>{} : kStaffOnly,
                lines.empty() ? commands[0].text : lines, pasteHome, home ? folder : pasteHome);
            EXPECT_TRUE(paste.succeeded) << refused << "\n" << paste.said;
            EXPECT_FALSE(pasted::somethingRan({folder, pasteHome})) << refused;

            switch (test.refusal) {
                case FitsNothing:
                    EXPECT_TRUE(asSaver([&] { return load(path); }) == kLater);
                    EXPECT_TRUE(fileContents(kept) == heldJournal);
                    break;
                case AccountGone:
                    EXPECT_TRUE(loadAt(path, kSecond) == held);
                    EXPECT_TRUE(fileContents(kept) == heldJournal);
                    break;
                case NamesTaken:
                    EXPECT_EQ(saveAs(kSaver, path, kNew), "(saved)");
                    EXPECT_TRUE(std::filesystem::is_directory(kept));
                    break;
                case EarlierKey:
                    EXPECT_TRUE(asSaver([&] {
                                    return withKeyIn(paste.dataHome, [&] { return load(path); });
                                }) == kNew);
                    break;
            }
        }
    }
}
