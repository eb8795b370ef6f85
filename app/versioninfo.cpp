/*
 * Supplies the fixed product texts and turns a version, date and time into capped fields, from
 * which versionLine and createdLine format the two display lines.
 */
#include "app/versioninfo.h"

namespace {
constexpr size_t kFieldChars = 63;
constexpr size_t kLineChars = 255;

std::string capped(std::string text, size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}
}  // namespace

void getProductName(std::string& out) {
    out = "Scorvane 2022";
}

void getCreditLine(std::string& out) {
    out = "Scoring for artistic roller skating";
}

TVersionFields MakeVersionFields(const char* version, const char* date, const char* time) {
    TVersionFields fields;
    if (version != nullptr) {
        fields.version = capped(version, kFieldChars);
        // The cap is applied before the search, so only a dot within the first 63 characters can
        // split off a build.
        const size_t dot = fields.version.rfind('.');
        if (dot != std::string::npos) {
            fields.build = capped(fields.version.substr(dot + 1), kFieldChars);
            // The version keeps only the part before the dot; with no dot, the whole capped text
            // is the version and the build stays empty.
            fields.version.resize(dot);
        }
    }
    if (date != nullptr) {
        fields.created = date;
        // The time is joined only when there is a date; a time alone leaves created empty.
        if (time != nullptr) {
            fields.created += ' ';
            fields.created += time;
        }
        fields.created = capped(fields.created, kFieldChars);
    }
    return fields;
}

std::string TVersionFields::versionLine() const {
    // Each field is already at most 63 characters, but the whole line is still cut at 255.
    return capped("Version: " + version + " [build " + build + "]", kLineChars);
}

std::string TVersionFields::createdLine() const {
    return capped("Created: " + created, kLineChars);
}
