#pragma once
// The backup of competitions into a zip archive: one folder named after the local date and time per
// backup, holding the chosen competition files, the championship's time log and the abbreviation
// file. Several backups can live in one archive; an existing file that is not a zip archive is never
// written over.
#include <chrono>
#include <string>
#include <vector>

struct BackupRequest {
    std::string home;                    // the championship folder
    std::vector<std::string> fileNames;  // competition files of that folder, in archive order
    std::string abbreviationFile;        // the abbreviation file the program loaded ("" when none)
    std::string archivePath;             // as ArchivePathFor made it
    std::chrono::system_clock::time_point when;
};

// The folder name of a backup: "%04d%02d%02d-%02d%02d%02d-%03d" of the local time, milliseconds last.
std::string TimeStampFolder(std::chrono::system_clock::time_point when);
// The chosen name with ".zip" appended unless it already ends so (letter case aside).
std::string ArchivePathFor(const std::string& chosen);
// The proposed archive name: the championship's name made safe as a file name, or
// "Backup-Scorvane.zip" without one.
std::string DefaultArchiveName(const std::string& championship);

// Writes the backup; true when every step succeeded. Each failure is traced; the archive is closed
// with what could be added, and a failed close leaves an earlier archive as it was.
bool WriteBackup(const BackupRequest& request);
