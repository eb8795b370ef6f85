// Backups into zip archives, read back with unzip.
#include "app/backuparchive.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/save/filereplace.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/process.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/timezone.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/sys/tests/commandoutput.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps bytes such as "\r\n" exactly as given, so the archived copies can be compared
// byte for byte.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a command and returns its standard output; the exit status must be 0.
std::string run(const std::string& command) {
    // Starts at -1 so the check fails unless CommandOutput stores a status of 0.
    int status = -1;
    std::string out = CommandOutput(command, &status);
    EXPECT_EQ(status, 0) << command;
    return out;
}

// Each test gets a fresh folder made by mkdtemp, with the championship home "champ" inside it and
// the abbreviation file beside that home, not in it; TearDown removes the whole tree.
class Backup : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/backup-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        home_ = root_ / "champ";
        fs::create_directories(home_);
        // The length 20 keeps all of the literal's bytes, including the embedded zero byte, which
        // a plain C-string copy would cut off after two bytes.
        write(home_ / "DATA001B.ROL", std::string("\x01\x02\x00\xff competition one", 20));
        // 70003 bytes, large enough that the archived copy cannot be a tiny stored entry.
        write(home_ / "DATA002B.ROL", std::string(70000, 'x') + "two");
        // The log file's mixed-case name on disk is checked against the lower-case entry name the
        // archive uses.
        write(home_ / "Roller.TLG", "12:00 marks\r\n");
        write(root_ / "rolabbrv.xml", "<abbreviations/>\r\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Builds a request for files named relative to the home folder, always writing into
    // root_/backup.zip; at counts milliseconds since the epoch.
    BackupRequest request(std::vector<std::string> files, std::chrono::milliseconds at) const {
        BackupRequest r;
        r.home = home_.string();
        r.fileNames = std::move(files);
        r.abbreviationFile = (root_ / "rolabbrv.xml").string();
        r.archivePath = (root_ / "backup.zip").string();
        r.when = std::chrono::system_clock::time_point(at);
        return r;
    }

    // The archives' folders below are named in UTC.
    const ScopedTimeZone utc_{"UTC"};
    fs::path root_;
    fs::path home_;
};

// 2026-12-12 18:10:05.042 UTC
constexpr std::chrono::milliseconds kWhen{1797099005042};

}  // namespace

// ArchivePathFor adds ".zip" unless the name already ends in it, in any letter case: "b.ZiP" and
// ".zip" stay as they are, while "x.zip.bak" and "a.z" get the suffix. DefaultArchiveName falls
// back to a fixed name for an empty championship name and, as with "../Cup A/B" giving "_Cup
// A_B.zip", drops the leading dots and turns each separator into an underscore.
TEST(BackupNames, ArchivePathsAndTheDefaultName) {
    const std::pair<const char*, const char*> paths[] = {
        {"/tmp/a", "/tmp/a.zip"}, {"/tmp/b.ZiP", "/tmp/b.ZiP"},   {"zip", "zip.zip"}, {"a.z", "a.z.zip"},
        {".zip", ".zip"},         {"x.zip.bak", "x.zip.bak.zip"},
    };
    for (const auto& [chosen, path] : paths) {
        EXPECT_EQ(ArchivePathFor(chosen), path) << chosen;
    }
    EXPECT_EQ(DefaultArchiveName(""), "Backup-Scorvane.zip");
    EXPECT_EQ(DefaultArchiveName("German Cup 2026"), "German Cup 2026.zip");
    EXPECT_EQ(DefaultArchiveName("../Cup A/B"), "_Cup A_B.zip") << "no folder of its own";
}

// The folder name is the local date, a dash, hours, minutes and seconds, a dash, then three digits
// of milliseconds, so two backups one millisecond apart still get different folders.
TEST(BackupNames, TheFolderNamesTheLocalTimeToTheMillisecond) {
    // 2026-07-01 01:02:03.004 UTC
    constexpr std::chrono::milliseconds kSummer{1782867723004};
    const struct {
        const char* zone;
        std::chrono::milliseconds when;
        const char* folder;
    } cases[] = {
        {kZoneFiveHoursEast, kWhen, "20261212-231005-042"},
        {kZoneWithSummerTime, kWhen, "20261212-151005-042"},    // three hours back in winter
        {kZoneWithSummerTime, kSummer, "20260630-230203-004"},  // two in summer: the day before
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        // Each case sets its own zone for the duration of the call, which overrides the fixture's
        // UTC.
        EXPECT_EQ(TimeStampFolder(std::chrono::system_clock::time_point(c.when)), c.folder) << c.zone;
    }
}

// The second backup, one millisecond later, is added to the same archive under its own folder; the
// first folder's entries survive, so the archive is extended, not replaced.
TEST_F(Backup, TwoBackupsInOneArchiveHoldExactCopies) {
    ASSERT_TRUE(WriteBackup(request({"DATA002B.ROL", "DATA001B.ROL"}, kWhen)));
    ASSERT_TRUE(WriteBackup(request({"DATA001B.ROL"}, kWhen + std::chrono::milliseconds(1))));
    const std::string archive = (root_ / "backup.zip").string();
    // unzip -t checks every entry's CRC, so a damaged archive fails the run helper's status check.
    run("unzip -tq '" + archive + "'");
    const std::string listing = run("unzip -Z1 '" + archive + "'");
    // The competitions appear in request order, not sorted, followed by the log file and the
    // abbreviation file under the fixed names roller.tlg and glossant.xml, whatever they are
    // called on disk.
    EXPECT_EQ(listing,
              "20261212-181005-042/\n"
              "20261212-181005-042/DATA002B.ROL\n"
              "20261212-181005-042/DATA001B.ROL\n"
              "20261212-181005-042/roller.tlg\n"
              "20261212-181005-042/glossant.xml\n"
              "20261212-181005-043/\n"
              "20261212-181005-043/DATA001B.ROL\n"
              "20261212-181005-043/roller.tlg\n"
              "20261212-181005-043/glossant.xml\n");
    const fs::path out = root_ / "out";
    run("unzip -q '" + archive + "' -d '" + out.string() + "'");
    // EXPECT_TRUE on == stops a failure from printing both 70003-byte strings.
    EXPECT_TRUE(bytesOf(out / "20261212-181005-042" / "DATA002B.ROL") == bytesOf(home_ / "DATA002B.ROL"));
    EXPECT_EQ(bytesOf(out / "20261212-181005-043" / "DATA001B.ROL"), bytesOf(home_ / "DATA001B.ROL"));
    EXPECT_EQ(bytesOf(out / "20261212-181005-042" / "roller.tlg"), bytesOf(home_ / "Roller.TLG"));
    EXPECT_EQ(bytesOf(out / "20261212-181005-042" / "glossant.xml"), bytesOf(root_ / "rolabbrv.xml"));
}

// With no competitions, no log file and no abbreviation file, the backup still succeeds and holds
// only its empty folder.
TEST_F(Backup, MissingSideFilesAreNoErrorButAMissingCompetitionIs) {
    fs::remove(home_ / "Roller.TLG");
    BackupRequest r = request({}, kWhen);
    r.abbreviationFile.clear();
    ASSERT_TRUE(WriteBackup(r));
    EXPECT_EQ(run("unzip -Z1 '" + r.archivePath + "'"), "20261212-181005-042/\n");

    // DATA009B.ROL does not exist, so the backup reports failure, yet the competition that does
    // exist is still archived, in the folder stamped one second later.
    EXPECT_FALSE(WriteBackup(request({"DATA009B.ROL", "DATA001B.ROL"}, kWhen + std::chrono::seconds(1))));
    const std::string listing = run("unzip -Z1 '" + r.archivePath + "'");
    EXPECT_NE(listing.find("20261212-181006-042/DATA001B.ROL"), std::string::npos) << "the rest is kept";
}

// A target that already exists but is not a zip archive is refused, and its bytes are checked to
// be unchanged; a target whose parent folder is missing also fails.
TEST_F(Backup, AFileThatIsNoArchiveIsNeverWrittenOver) {
    const fs::path notes = root_ / "notes.zip";
    write(notes, "these are the operator's notes, not an archive");
    BackupRequest r = request({"DATA001B.ROL"}, kWhen);
    r.archivePath = notes.string();
    EXPECT_FALSE(WriteBackup(r));
    EXPECT_EQ(bytesOf(notes), "these are the operator's notes, not an archive");

    r.archivePath = (root_ / "no-such-folder" / "b.zip").string();
    EXPECT_FALSE(WriteBackup(r));
}

// A competition whose save in place stopped half way is backed up whole: its saver's backup finishes
// the save and archives the new file; anyone else's backup leaves it out and fails, naming the file
// and the reason.
TEST_F(Backup, AFileWhoseSaveStoppedHalfWayIsArchivedWholeOrNotAtAll) {
    SKIP_WITHOUT_OTHER_USERS();
    constexpr uid_t kSaver = 4242;
    constexpr gid_t kStaff = 4300;
    const std::string file = (home_ / "DATA001B.ROL").string();
    const std::string earlier = bytesOf(file);
    const std::string newer(9000, 'n');
    // Root owns the folders and the file with group kStaff and group write, so the saver, a member
    // of kStaff, can replace the file while the test process can still read it.
    for (const fs::path& shared : {root_, home_, fs::path(file)}) {
        ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(shared.c_str(), fs::is_directory(shared) ? 0775 : 0664), 0);
    }
    // The save of the newer bytes runs as kSaver and is stopped at the FileHalfCopied step, which
    // leaves the journal and a half-copied file behind.
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff},
                           [&] {
                               WriteFileReplacing(file,
                                                  std::vector<std::uint8_t>(newer.begin(), newer.end()));
                               return std::string("(saved)");
                           }),
              "");
    // The half-copied file must match neither the old nor the new content; otherwise the test
    // would not exercise the half-saved case.
    const std::string halfCopied = bytesOf(file);
    ASSERT_NE(halfCopied, earlier);
    ASSERT_NE(halfCopied, newer);

    std::string trace;
    {
        TraceCapture capture;
        EXPECT_FALSE(WriteBackup(request({"DATA001B.ROL"}, kWhen)));
        trace = capture.text();
    }
    // Root reads the saver's journal, which root's key does not verify: the journal is kept, and the
    // reason names the writer that the journal claims and the owner the file system shows.
    EXPECT_NE(trace.find("Cannot back up \"" + file + "\": \"" + file +
                         "\" may be half saved: a save of it seems to have stopped, and its journal \""),
              std::string::npos)
        << trace;
    const passwd* saver = ::getpwuid(kSaver);
    // Without a password entry the user is named "user 4242", the same way the expected message
    // names the owner.
    const std::string saverName = saver != nullptr ? saver->pw_name : "user " + std::to_string(kSaver);
    EXPECT_NE(trace.find("(written, it says, by " + saverName + " on "), std::string::npos) << trace;
    EXPECT_NE(trace.find("; the file system shows it as " + saverName + "'s)"), std::string::npos) << trace;
    EXPECT_EQ(run("unzip -Z1 '" + (root_ / "backup.zip").string() + "'").find("DATA001B.ROL"),
              std::string::npos);
    // A backup that refuses the file leaves the half-copied bytes alone: it neither finishes nor
    // rolls back the save.
    EXPECT_EQ(bytesOf(file), halfCopied);

    const BackupRequest bySaver = request({"DATA001B.ROL"}, kWhen + std::chrono::seconds(1));
    // Run as the saver with the same group, the backup completes the stopped save first, so the
    // archived copy is the full new content.
    EXPECT_EQ(AnswerAsUser(kSaver, {kStaff}, [&] { return WriteBackup(bySaver) ? "done" : "failed"; }),
              "done");
    const fs::path out = root_ / "out";
    run("unzip -q '" + bySaver.archivePath + "' -d '" + out.string() + "'");
    EXPECT_TRUE(bytesOf(out / "20261212-181006-042" / "DATA001B.ROL") == newer);
}
