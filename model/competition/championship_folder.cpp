// The competition files of a championship folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/competition/championship.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace {

// The name pattern: a '?' takes any character, and every other character must equal the name's own
// character after upper-casing, so "data012b.rol" matches too.
constexpr char kPattern[] = "DATA???B.ROL";
constexpr int kNoNumber = 999;  // file numbers 0..998; 999 is never given

// The folder without one trailing '/', then '/'.
std::string folderPrefix(const char* pszPath) {
    // Only one trailing '/' is dropped: "/x/champ/" and "/x/champ" both give "/x/champ/", and an
    // empty path gives "/".
    std::string prefix = pszPath;
    if (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    return prefix + '/';
}

bool matchesPattern(const char* name) {
    // The name must have exactly the pattern's 12 characters, so a longer name with the same start
    // is rejected.
    if (std::strlen(name) != sizeof kPattern - 1) {
        return false;
    }
    for (size_t i = 0; i < sizeof kPattern - 1; ++i) {
        // The character is cast to unsigned char because std::toupper is undefined for negative
        // values other than EOF.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (kPattern[i] != '?' && std::toupper(c) != kPattern[i]) {
            return false;
        }
    }
    return true;
}

// The decimal value of the digits among the name's three "?" characters.
int fileNumber(const std::string& name) {
    int number = 0;
    // Positions 4 to 6 are the pattern's three '?'. Non-digits are skipped, not counted:
    // "DATA012B.ROL" gives 12, "DATA0X7B.ROL" gives 7, and "DATA999B.ROL" gives 999, which callers
    // drop as kNoNumber.
    for (size_t i = 4; i < 7; ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i]))) {
            number = number * 10 + (name[i] - '0');
        }
    }
    return number;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts. A failed stat counts as not
    // a file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names of the competition files of the folder, in order of their names (directory order on
// Linux is arbitrary). A folder that cannot be read has none.
std::vector<std::string> competitionFiles(const std::string& prefix) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(prefix.c_str());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // d_name is only the entry's name, so the stat needs the prefix. Directories named like
        // the pattern are skipped.
        if (matchesPattern(entry->d_name) && isRegularFile(prefix + entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    // The sort compares bytes: "DATA002B.ROL" comes before "DATA010B.ROL", and lower-case names
    // sort after all upper-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int scanCompetitionFolder(const char* pszPath, std::vector<sRolFileSearchRec>* pFiles, char* pszChampionship,
                          char* pszVenue, char* pszDate) {
    assert(pszPath != NULL);
    const std::string prefix = folderPrefix(pszPath);
    const std::vector<std::string> names = competitionFiles(prefix);
    // A null pFiles makes a count-only call, and no file's header is opened.
    if (pFiles == nullptr) {
        return static_cast<int>(names.size());
    }
    // Records are appended after whatever pFiles already holds.
    for (const std::string& name : names) {
        sRolFileSearchRec record{};
        copyTerminated(record.szFileName, name);
        copyTerminated(record.szFullPath, prefix + name);
        const int number = fileNumber(name);
        // A name numbered 999 leaves iFileNumber as record{} set it.
        if (number < kNoNumber) {
            record.iFileNumber = number;
        }
        pFiles->push_back(record);
    }
    // The first file of this scan carries the championship's own texts.
    for (size_t i = pFiles->size() - names.size(); i < pFiles->size(); ++i) {
        sRolFileSearchRec& record = (*pFiles)[i];
        bool version1 = false;
        if (i == pFiles->size() - names.size()) {
            char championship[256] = {};
            char venue[256] = {};
            char date[256] = {};
            ReadHeaderStrings(record.szFullPath, championship, sizeof championship, venue, sizeof venue, date,
                              sizeof date, record.szCompName, sizeof record.szCompName, &version1);
            // Each non-null output receives at most 255 characters and a terminator, so callers
            // must pass buffers of 256 bytes.
            for (auto [out, text] : {std::pair{pszChampionship, championship}, std::pair{pszVenue, venue},
                                     std::pair{pszDate, date}}) {
                if (out != nullptr) {
                    copyTerminated(out, 256, text);
                }
            }
        } else {
            // Later files give only their competition name and version flag.
            ReadCompetitionName(record.szFullPath, record.szCompName, sizeof record.szCompName, &version1);
        }
        record.bVersion1 = version1 ? 1 : 0;
    }
    return static_cast<int>(names.size());
}

void findMaxCompFileNumber(const char* pszPath, int* piNumber) {
    assert(pszPath != NULL);
    // Starting at 0, an empty or unreadable folder reports 0, the same as a folder whose only file
    // is DATA000B.ROL.
    int highest = 0;
    for (const std::string& name : competitionFiles(folderPrefix(pszPath))) {
        const int number = fileNumber(name);
        if (number < kNoNumber) {
            highest = std::max(highest, number);
        }
    }
    if (piNumber != nullptr) {
        *piNumber = highest;
    }
}

int _Championship::listCompetitionFiles(std::vector<sRolFileSearchRec>* pFiles, char* pszChampionship,
                                        char* pszVenue, char* pszDate) const {
    return scanCompetitionFolder(home_, pFiles, pszChampionship, pszVenue, pszDate);
}

bool _Championship::hasCompetitionFiles() const {
    // This is the count-only form of the scan, so no header is read.
    return scanCompetitionFolder(home_) > 0;
}

void _Championship::getMaxCompFileNumber(int* piNumber) const {
    findMaxCompFileNumber(home_, piNumber);
}

void _Championship::makeCompFileName(int iNumber, char* pszFileName, size_t size) const {
    assert(pszFileName != NULL);
    // The whole buffer is cleared, not only the part the copy fills.
    std::memset(pszFileName, 0, size);
    char name[32];
    // %03d pads to three digits: 7 gives "DATA007B.ROL", which matchesPattern accepts and
    // fileNumber reads back as 7.
    std::snprintf(name, sizeof name, "DATA%03dB.ROL", iNumber);
    copyTerminated(pszFileName, size, folderPrefix(home_) + name);
}
