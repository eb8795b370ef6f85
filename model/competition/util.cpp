#include "model/competition/util.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "model/text/rolstores.h"
#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/sys/folders.h"
#include "platform/sys/notifier.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

namespace {

// ---- Report texts ---------------------------------------------------------------------------------

const char kNotInDefault[] = "Requested String is not available in the default language table.";
const char kInternalFatal[] = "This is a internal and a fatal error!";

// The whole text of a slot (a store text has at most 255 characters; reading it with the size 255
// would quietly drop the last character of the longest ones).
std::string storeText(const toStrStore& store, int id) {
    char text[toStrPool::kMaxLength + 1];
    store.GetString(static_cast<unsigned>(id), text, sizeof text);
    return text;
}

bool has(const toStrStore& store, int id) {
    return store.HasString(static_cast<unsigned>(id));
}

[[noreturn]] void missingEverywhere() {
    Notify("Fatal Error", std::string(kNotInDefault) + "\r" + kInternalFatal, MsgButtons::Ok);
    FatalExit(nullptr);
}

// The default store's text, or the fatal end.
std::string defaultText(int id) {
    if (!has(DefaultReportTexts, id)) {
        missingEverywhere();
    }
    return storeText(DefaultReportTexts, id);
}

// ---- Data files -----------------------------------------------------------------------------------

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Looks for name in folder ("" for the current folder, else ending in '/'). A name may carry folders
// of its own; only its last part is matched without regard to case. Returns the path as the folder
// lists it (folder + the name's folders + the listed name).
std::optional<std::string> findInFolder(const std::string& folder, std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string subfolder(slash == std::string_view::npos ? std::string_view()
                                                                : name.substr(0, slash + 1));
    const std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const std::string dir = folder + subfolder;
    if (isRegularFile(dir + base)) {
        return dir + base;
    }
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) {
        return std::nullopt;
    }
    // Several names may differ from it only in case: take the first in byte order, so the answer
    // does not depend on the order of the directory.
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(listing)) {
        if (::strcasecmp(entry->d_name, base.c_str()) == 0 && isRegularFile(dir + entry->d_name) &&
            (!best || entry->d_name < *best)) {
            best = entry->d_name;
        }
    }
    ::closedir(listing);
    if (!best) {
        return std::nullopt;
    }
    return dir + *best;
}

std::string asFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The current folder, then every folder of PATH; full paths.
std::optional<std::string> searchPath(std::string_view name) {
    const std::string cwd = asFolder(currentFolder());
    if (auto path = findInFolder(cwd, name)) {
        return path;
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return std::nullopt;
    }
    std::string_view rest(path);
    while (true) {
        const size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        // An empty entry is the current folder; a relative one lies below it.
        if (folder.empty() || folder.front() != '/') {
            folder = cwd + folder;
        }
        if (auto found = findInFolder(asFolder(folder), name)) {
            return found;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(colon + 1);
    }
}

std::optional<std::string> locate(std::string_view name, bool search) {
    if (auto path = findInFolder("", name)) {
        return path;
    }
    if (search) {
        if (const char* home = std::getenv("ROLLER_HOME")) {
            const std::string value = std::string(home).substr(0, 255);
            if (auto path = findInFolder(asFolder(value), name)) {
                return path;
            }
        }
        // The championship's data folder: where the abbreviation editor saves when the program's
        // own folder is read-only, as it is in an installation.
        if (const std::optional<std::string> data = GetDataDirectory()) {
            if (auto path = findInFolder(asFolder(*data), name)) {
                return path;
            }
        }
    }
    if (auto path = findInFolder(asFolder(GetProgramFolder()), name)) {
        return path;
    }
    if (search) {
        return searchPath(name);
    }
    return std::nullopt;
}

// ---- Numbers --------------------------------------------------------------------------------------

// The number of digits of v in base (1 for 0).
int CountDigits(uint64_t v, unsigned base) {
    int n = 1;
    while (v >= base) {
        v /= base;
        ++n;
    }
    return n;
}

// base to the power exponent, by repeated squaring.
uint64_t IntPower(uint64_t base, unsigned exponent) {
    uint64_t result = 1;
    while (exponent > 0) {
        if (exponent & 1u) {
            result *= base;
        }
        exponent >>= 1;
        if (exponent > 0) {
            base *= base;
        }
    }
    return result;
}

// Appends c when the text and c still leave room for the terminator.
void AppendChar(char c, char* buf, size_t size) {
    const size_t length = std::strlen(buf);
    if (length + 1 < size) {
        buf[length] = c;
        buf[length + 1] = '\0';
    }
}

// Appends v in at least w characters, filled in front with '0' (zero) or blanks.
void AppendPaddedNumber(uint64_t v, int w, bool zero, char* buf, size_t size) {
    const int n = CountDigits(v, 10);
    for (int i = n; i < w; ++i) {
        AppendChar(zero ? '0' : ' ', buf, size);
    }
    for (uint64_t p = IntPower(10, static_cast<unsigned>(n - 1)); p > 0; p /= 10) {
        AppendChar(static_cast<char>('0' + (v / p) % 10), buf, size);
    }
}

}  // namespace

// ---- Report texts ---------------------------------------------------------------------------------

void GetReportText(int id, char* out, size_t size, bool second) {
    copyTerminated(out, size, "");
    std::string text;
    if (second && has(SecondLanguageReportTexts, id)) {
        text = storeText(SecondLanguageReportTexts, id);
    } else if (has(FirstLanguageReportTexts, id)) {
        text = storeText(FirstLanguageReportTexts, id);
    } else if (has(DefaultReportTexts, id)) {
        text = storeText(DefaultReportTexts, id);
    } else {
        char message[512];
        std::snprintf(message, sizeof message, "%s\r%s\r[%s %d! %s]", kNotInDefault, kInternalFatal,
                      "Missing id =", id, "Please report this error to your Scorvane support contact.");
        Notify("Fatal Error", message, MsgButtons::Ok);
        FatalExit(nullptr);
    }
    copyTerminated(out, size, text);
}

void GetReportTexts(int base, int offset, int bits, char* out, size_t size) {
    copyTerminated(out, size, "");
    const int id = base + offset;
    std::string text;
    if ((bits & kSecondLanguage) != 0 && has(SecondLanguageReportTexts, id)) {
        text = storeText(SecondLanguageReportTexts, id);
    }
    if ((bits & kFirstLanguage) != 0 && has(FirstLanguageReportTexts, id)) {
        if (!text.empty()) {
            text += " / ";
        }
        text += storeText(FirstLanguageReportTexts, id);
    }
    if (text.empty()) {
        text = defaultText(id);
    }
    copyTerminated(out, size, text);
}

bool IsSecondLanguageCalcMethod(unsigned char calcMethod) {
    switch (calcMethod) {
        case 0:
        case 1:
        case 3:
        case 7:
        case 8:
            return false;
        default:
            return true;
    }
}

void GetCompetitionReportTexts(unsigned char calcMethod, int base, int offset, char* out, size_t size) {
    const bool international = calcMethod == 2 || calcMethod == 6;
    GetReportTexts(base, offset, international ? kFirstLanguage | kSecondLanguage : kFirstLanguage, out,
                   size);
}

void GetCompetitionReportText(unsigned char calcMethod, int id, char* out, size_t size) {
    copyTerminated(out, size, "");
    std::string text;
    if (IsSecondLanguageCalcMethod(calcMethod) && has(SecondLanguageReportTexts, id)) {
        text = storeText(SecondLanguageReportTexts, id);
    } else if (has(FirstLanguageReportTexts, id)) {
        text = storeText(FirstLanguageReportTexts, id);
    } else {
        text = defaultText(id);
    }
    copyTerminated(out, size, text);
}

// ---- Data files -----------------------------------------------------------------------------------

std::optional<std::string> FindFileInFolder(const std::string& folder, std::string_view name) {
    return findInFolder(folder.empty() ? folder : asFolder(folder), name);
}

std::string LocateFile(std::string_view name, bool search, bool* found) {
    const std::optional<std::string> path = locate(name, search);
    if (found != nullptr) {
        *found = path.has_value();
    }
    const std::string result = path ? *path : std::string(name);
    DebugPrintf("LocateFile: %s\n", result.c_str());
    return result;
}

// ---- Small text helpers ---------------------------------------------------------------------------

bool ReplaceHashMark(char c, char* text) {
    bool replaced = false;
    for (char* p = std::strchr(text, '#'); p != nullptr; p = std::strchr(p + 1, '#')) {
        *p = c;
        replaced = true;
    }
    return replaced;
}

void GetResultCodeText(int code, char* out, size_t size) {
    struct CodeText {
        int code;
        const char* text;
    };
    // The German texts are kept in code page 850, as they have always been stored; they are shown in
    // the program's code page.
    static const CodeText kTexts[] = {
        {1, " S.M.V.  "},
        {2, " 6b SMV  "},
        {3, "   7c    "},
        {4, "  6b 7c  "},
        {5, " PUNKTE  "},
        {6, "  6b Pkt "},
        {7, " B-NOTE  "},
        {8, "  6b B-Note"},
        {20, "  6a/6b  "},
        {22, "  7b 10a "},
        {24, "  7b 10b "},
        {26, "   7c    "},
        {28, "   7a    "},
        {39, "   7a    "},
        {99, " Punkte  "},
        {200,
         "zur\x81"
         "ckgenommen"},
        {201, "ausgefallen"},
        {202, "ausgeschieden"},
        {203, "disqualifiziert"},
        {204,
         "Teilnahme au\xE1"
         "er Konkurrenz"},
        {205, "keine Lust"},
        {206, "ohne Angabe eines Grundes"},
        {207, "Verletzt ausgeschieden"},
        {255, "keine Ahnung"},
    };
    copyTerminated(out, size, "");
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            copyTerminated(out, size, cp850ToCp1252(entry.text));
            return;
        }
    }
}

void FormatFixed(int value, int width, int decimals, char* out, size_t size) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    if (decimals < 0 || width < 1 || (decimals > 0 && decimals + 1 >= width)) {
        return;
    }
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(value))
                                        : static_cast<uint64_t>(value);
    // 10^18 already exceeds every int, so more decimals only lengthen the zero padding.
    const uint64_t p = IntPower(10, static_cast<unsigned>(std::min(decimals, 18)));
    const uint64_t whole = magnitude / p;
    const int wholeWidth = decimals > 0 ? width - decimals - 1 : width;
    const int wholeLength = CountDigits(whole, 10) + (negative ? 1 : 0);
    for (int i = wholeLength; i < wholeWidth; ++i) {
        AppendChar(' ', out, size);
    }
    if (negative) {
        AppendChar('-', out, size);
    }
    AppendPaddedNumber(whole, 0, false, out, size);
    if (decimals > 0) {
        AppendChar('.', out, size);
        AppendPaddedNumber(magnitude % p, decimals, true, out, size);
    }
}

int TrimCopy(char* out, size_t size, const char* text) {
    if (size == 0) {
        return 0;
    }
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::string_view rest(text);
    while (!rest.empty() && isSpace(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && isSpace(rest.back())) {
        rest.remove_suffix(1);
    }
    copyTerminated(out, size, rest);
    return static_cast<int>(std::min(rest.size(), size - 1));
}
