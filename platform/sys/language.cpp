/*
 * Maps the user's locale variables to a Windows-style language id and that id back to a name.
 * GetUserDefaultUILanguage matches the locale's language code in kLanguages and its country in
 * kRegions, packing primary | sub << 10; LanguageName unpacks the same bits and looks up both
 * tables again, so the tables must agree on primary ids.
 */
#include "language.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#ifndef SCORVANE_FILE_VERSION
// Used when the build defines no version.
#define SCORVANE_FILE_VERSION "1.0.0.0"
#endif

namespace {

struct Language {
    const char* code;  // ISO 639-1
    unsigned primary;  // Windows primary language id
    const char* name;
};

constexpr Language kLanguages[] = {
    {"ca", 0x03, "Catalan"},    {"de", 0x07, "German"}, {"en", 0x09, "English"}, {"es", 0x0A, "Spanish"},
    {"fr", 0x0C, "French"},     {"he", 0x0D, "Hebrew"}, {"it", 0x10, "Italian"}, {"nl", 0x13, "Dutch"},
    {"pt", 0x16, "Portuguese"}, {"eu", 0x2D, "Basque"}, {"pl", 0x15, "Polish"},  {"cs", 0x05, "Czech"},
};

struct Region {
    unsigned primary;
    const char* country;  // ISO 3166
    unsigned sub;
    const char* name;
};

constexpr Region kRegions[] = {
    {0x09, "US", 1, "United States"}, {0x09, "GB", 2, "United Kingdom"}, {0x07, "DE", 1, "Germany"},
    {0x07, "CH", 2, "Switzerland"},   {0x07, "AT", 3, "Austria"},        {0x0A, "ES", 3, "Spain"},
    {0x0C, "FR", 1, "France"},        {0x10, "IT", 1, "Italy"},          {0x16, "BR", 1, "Brazil"},
    {0x16, "PT", 2, "Portugal"},      {0x13, "NL", 1, "Netherlands"},
};

std::string_view localeName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace

unsigned GetUserDefaultUILanguage() {
    const std::string_view locale = localeName();
    // The code ends at the first '_', '.' or '@': "de_CH.UTF-8" gives "de". An unset locale gives
    // an empty code, which matches no entry.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const Language& language : kLanguages) {
        if (code != language.code) {
            continue;
        }
        unsigned sub = 1;
        const size_t underscore = locale.find('_');
        if (underscore != std::string_view::npos) {
            // Only the two letters after '_' are compared: "de_CH.UTF-8" gives "CH", region sub 2,
            // so the id is 0x07 | 2 << 10 = 0x807. A country missing from kRegions keeps sub 1.
            const std::string_view country = locale.substr(underscore + 1, 2);
            for (const Region& region : kRegions) {
                if (region.primary == language.primary && country == region.country) {
                    sub = region.sub;
                }
            }
        }
        return language.primary | (sub << 10);
    }
    // Also reached for locales such as "C" or "POSIX", whose code is in no table.
    return 0x0409;
}

std::string LanguageName(unsigned languageId) {
    const unsigned primary = languageId & 0x3FF;
    const unsigned sub = languageId >> 10;
    for (const Language& language : kLanguages) {
        if (language.primary != primary) {
            continue;
        }
        std::string name = language.name;
        for (const Region& region : kRegions) {
            if (region.primary == primary && region.sub == sub) {
                // 0x807 splits back into primary 0x07 and sub 2, giving "German (Switzerland)". An
                // id whose sub matches no region gets the bare language name.
                name += std::string(" (") + region.name + ")";
            }
        }
        return name;
    }
    return {};
}

void GetFileVersionAndLanguage(std::string& version, std::string& language) {
    version = SCORVANE_FILE_VERSION;
    const std::string name = LanguageName(GetUserDefaultUILanguage());
    if (!name.empty()) {
        language = name;
    }
}
