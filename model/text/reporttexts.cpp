/*
 * Looks up report texts by id and copies them into the caller's buffer. Each public function first
 * empties the buffer, then tries the second-language store, the first-language store and finally
 * the default store, in an order set by its arguments. A text that no store holds ends the program
 * through FatalExitShown, so a caller only ever gets back a text.
 */
#include "model/text/reporttexts.h"

#include <cstdio>
#include <string>

#include "model/text/rolstores.h"
#include "platform/sys/fatal.h"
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
    FatalExitShown(std::string(kNotInDefault) + "\r" + kInternalFatal);
}

// The default store's text, or the fatal end.
std::string defaultText(int id) {
    if (!has(DefaultReportTexts, id)) {
        missingEverywhere();
    }
    return storeText(DefaultReportTexts, id);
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
        // Unlike defaultText, this message names the missing id.
        std::snprintf(message, sizeof message, "%s\r%s\r[%s %d! %s]", kNotInDefault, kInternalFatal,
                      "Missing id =", id, "Please report this error to your Scorvane support contact.");
        FatalExitShown(message);
    }
    copyTerminated(out, size, text);
}

void GetReportTexts(int base, int offset, int bits, char* out, size_t size) {
    copyTerminated(out, size, "");
    const int id = base + offset;
    std::string text;
    // Worked join with bits 3: second text "B" and first text "A" give "B / A". With only the
    // first text present the result is "A". With neither present, or with bits 0, the default
    // store's text is used.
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

void GetCompetitionReportTexts(bool international, int base, int offset, char* out, size_t size) {
    // International rules pass bits 3, which joins both languages; otherwise bits 1 asks for the
    // first language only.
    GetReportTexts(base, offset, international ? kFirstLanguage | kSecondLanguage : kFirstLanguage, out,
                   size);
}

void GetCompetitionReportText(bool secondLanguage, int id, char* out, size_t size) {
    copyTerminated(out, size, "");
    std::string text;
    // This matches GetReportText except at the end: a text missing everywhere goes through
    // defaultText, so the fatal message does not name the id.
    if (secondLanguage && has(SecondLanguageReportTexts, id)) {
        text = storeText(SecondLanguageReportTexts, id);
    } else if (has(FirstLanguageReportTexts, id)) {
        text = storeText(FirstLanguageReportTexts, id);
    } else {
        text = defaultText(id);
    }
    copyTerminated(out, size, text);
}
