/*
 * Parses pasted competitor text line by line and field by field. getNextLine moves a read position
 * through the text, and countFields and getField split one line at the separator.
 * buildImportPreview and importCompetitors both loop until the first empty line. importCompetitors
 * maps the dialog's 1-based columns to texts, writes each competitor at the model's current count,
 * then tries to raise the count by one.
 */
#include "forms/models/competitorimport.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "forms/models/modskater.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "platform/text/texthelpers.h"

namespace {

// A zero byte inside the view ends the text, just as the view's end does.
bool endsText(char c) {
    return c == '\0';
}

// Keeps at most width characters; for example, width 127 and a 200-character field give the
// field's first 127.
std::string cut(std::string_view text, size_t width) {
    return std::string(text.substr(0, std::min(text.size(), width)));
}

std::string trimmed(std::string_view text) {
    std::string source(text);  // TrimCopy wants a terminated text
    // The buffer holds one byte more than the text, leaving room for TrimCopy's terminator;
    // TrimCopy's answer is then taken as the trimmed length.
    std::string out(source.size() + 1, '\0');
    const int n = TrimCopy(out.data(), out.size(), source.c_str());
    out.resize(static_cast<size_t>(n));
    return out;
}

bool sameWord(std::string_view a, const char* b) {
    // Checking equal length first makes strncasecmp compare whole words, so "comp" does not match
    // "compulsory".
    return a.size() == strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

std::string getNextLine(std::string_view text, size_t& pos, size_t maximum) {
    std::string line;
    // Stops at a line end without consuming it, or after maximum characters, leaving pos inside
    // the line so that the next call reads the rest.
    while (pos < text.size() && line.size() < maximum) {
        const char c = text[pos];
        if (c == '\r' || c == '\n' || endsText(c)) {
            break;
        }
        line.push_back(c);
        ++pos;
    }
    // A CR and then an LF are each consumed at most once, so CR LF counts as a single line end; a
    // line end met at once returns an empty line, which stops the callers' loops.
    if (pos < text.size() && text[pos] == '\r') {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '\n') {
        ++pos;
    }
    // A zero byte after the line end moves pos to the end, so every later call returns an empty
    // line.
    if (pos < text.size() && endsText(text[pos])) {
        pos = text.size();
    }
    return line;
}

int countFields(std::string_view line, char separator) {
    if (line.empty()) {
        return 0;
    }
    // For example, "a;b;;c" with ';' gives 4 fields, the empty third one included.
    return 1 + static_cast<int>(std::count(line.begin(), line.end(), separator));
}

std::string getField(std::string_view line, int n, char separator) {
    if (n <= 0) {
        return {};
    }
    size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const size_t next = line.find(separator, start);
        if (next == std::string_view::npos) {
            return {};
        }
        start = next + 1;
    }
    const size_t end = line.find(separator, start);
    return std::string(
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

void copyFieldIfColumn(int field, int column, std::string_view text, std::string& out) {
    if (column > 0 && column == field) {
        out.assign(text);
    }
}

char separatorOfFieldSelector(int item) {
    switch (item) {
        case 1:
            return ';';
        case 2:
            return ',';
        case 3:
        case 4:
            return ' ';
        default:
            return '\t';
    }
}

void applyPairsSelector(int item, tsPasteFilter& settings) {
    // Item 0 means two lines per couple; items 1 and 2 choose '/' and '\' as the separator within
    // a name, and item 3 turns both off.
    settings.UseTwoLines = item == 0 ? 1 : 0;
    settings.chSepCouples = item == 1 ? '/' : (item == 2 ? '\\' : 0);
}

tsImportPreview buildImportPreview(std::string_view text, char separator) {
    tsImportPreview preview;
    size_t pos = 0;
    for (std::string line = getNextLine(text, pos); !line.empty(); line = getNextLine(text, pos)) {
        const int fields = countFields(line, separator);
        std::vector<std::string> row;
        for (int j = 1; j <= fields; ++j) {
            row.push_back(cut(getField(line, j, separator), kImportTextMax));
        }
        // Each row keeps its own field count; columns records only the widest, so rows of 3 and 5
        // fields give 5.
        preview.columns = std::max(preview.columns, fields);
        preview.rows.push_back(std::move(row));
    }
    return preview;
}

bool segmentWordParts(std::string_view word, byte* pCompulsory, byte* pFree) {
    struct Choice {
        const char* word;
        byte compulsory;
        byte freeSkating;
    };
    static constexpr Choice kChoices[] = {{"figures", 1, 0},  {"compulsory", 1, 0}, {"comp", 1, 0},
                                          {"free", 0, 1},     {"combined", 1, 1},   {"both", 1, 1},
                                          {"figs+free", 1, 1}};
    const std::string text = trimmed(word);
    for (const Choice& choice : kChoices) {
        if (sameWord(text, choice.word)) {
            *pCompulsory = choice.compulsory;
            *pFree = choice.freeSkating;
            return true;
        }
    }
    return false;
}

byte topTeamOfWord(std::string_view word) {
    const std::string text = trimmed(word);
    if (sameWord(text, "true") || text == "1") {
        return 1;
    }
    // '1' and '2' are compared exactly after trimming, so " 2 " gives 2 but "02" gives 0.
    return text == "2" ? 2 : 0;
}

tsImportResult importCompetitors(cModSkater& model, std::string_view text, const tsPasteFilter& settings) {
    tsImportResult result;
    const int kind = model.getKind();
    const char sep = settings.chSepClpBrdar;
    size_t pos = 0;
    std::string line = getNextLine(text, pos);
    int fields = countFields(line, sep);
    DebugPrintf("Columns: %3i\n", fields);
    while (!line.empty()) {
        DebugPrintf("len=%3i cols=%3i  %s<<\n", static_cast<int>(line.size()), fields, line.c_str());
        std::string firstName, name, nation, association, segment, topTeam;
        for (int j = 1; j <= fields; ++j) {
            const std::string field = getField(line, j, sep);
            DebugPrintf("col=%3i  >%s<\n", j, field.c_str());
            // A field is copied only when it is the mapped column; a column number beyond this
            // line's fields leaves that text empty.
            copyFieldIfColumn(j, settings.Firstname, cut(field, kImportTextMax), firstName);
            copyFieldIfColumn(j, settings.Name, cut(field, kImportTextMax), name);
            copyFieldIfColumn(j, settings.Nation, cut(field, kImportTextMax), nation);
            copyFieldIfColumn(j, settings.Association, cut(field, kImportTextMax), association);
            copyFieldIfColumn(j, settings.Segment, cut(field, kImportWordMax), segment);
            copyFieldIfColumn(j, settings.TopTeam, cut(field, kImportWordMax), topTeam);
        }
        DebugPrintf("!!!! %s %s  %s  %s  %s  %s\n", firstName.c_str(), name.c_str(), nation.c_str(),
                    association.c_str(), segment.c_str(), topTeam.c_str());
        DebugPrintf("\n");

        // The new competitor is written at index count, one past the last, before the count is
        // raised to include it.
        const int i = model.getCount();
        std::string fullName = firstName;
        // The blank goes in only when both parts exist: "A" and "B" give "A B", while "A" and ""
        // give "A".
        if (!firstName.empty() && !name.empty()) {
            fullName += ' ';
        }
        fullName = cut(fullName + name, kImportTextMax);

        if (memberLinesOfKind(kind) == 2 && settings.UseTwoLines == 0) {
            // Without a couples separator the whole text is the lady's name and the man's line stays
            // empty; with one, the text is split at its first occurrence.
            const size_t at =
                settings.chSepCouples == 0 ? fullName.size() : fullName.find(settings.chSepCouples);
            if (at != std::string::npos) {
                // A separator as the last character leaves the partner empty; the partner's line
                // gets the same nation.
                const std::string partner =
                    at < fullName.size() ? trimmed(fullName.substr(at + 1)) : std::string();
                model.setName(i, 1, partner.c_str(), nation.c_str());
                fullName = trimmed(fullName.substr(0, at));
            }
            DebugPrintf("\n");
        }
        model.setName(i, 0, fullName.c_str(), nation.c_str());
        model.setAssociation(i, association);
        // The top-team byte is reset first, so it stays 0 unless a top-team column is mapped.
        model.setTopTeam(i, 0);

        byte compulsory = 0;
        byte freeSkating = 0;
        // The defaults come from the kind; a segment word overrides them only for kinds whose
        // parts are entered per competitor, and an unknown word keeps the defaults.
        getDefaultCompetitorParts(kind, &compulsory, &freeSkating);
        if (entersPartsByCompetitor(kind) && settings.Segment > 0 && !segment.empty()) {
            segmentWordParts(segment, &compulsory, &freeSkating);
        }
        model.setParts(i, compulsory, freeSkating);
        if (settings.TopTeam > 0) {
            model.setTopTeam(i, topTeamOfWord(topTeam));
        }

        // A failed setCount counts the line as refused; the changed flag is raised only when a
        // competitor is appended.
        if (model.setCount(i + 1)) {
            ++result.imported;
            model.setChanged(true);
        } else {
            ++result.refused;
        }
        line = getNextLine(text, pos);
        fields = countFields(line, sep);
    }
    return result;
}
