// Reading the event map "remctrl.xml". The reader goes by element names alone: every "entity" makes
// an event, every field element sets a field of the current entity; the root's name, the nesting and
// attributes are not looked at. A file that is not sound is refused as a whole with the parser's line,
// and nothing here ever writes to it.
#include <expat.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "link/model/eventmap.h"
#include "link/model/remotenames.h"
#include "platform/save/savejournal.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/text/codepage.h"

namespace {

constexpr size_t kBlockSize = 2048;
constexpr size_t kTextUnits = 79;      // a field text, without its terminator
constexpr size_t kBufferUnits = 1023;  // the character data of one element, without its terminator

struct ReaderState {
    XML_Parser parser = nullptr;
    std::vector<std::shared_ptr<cEventRec>> events;
    bool inEvents = false;
    bool inEntity = false;
    int skaters = 0, items = 0, marks = 0, judges = 0, indexResult = 0, indexEvent = 0;
    bool supportMarkInputAndOrder = false, supportResult = false;
    std::u16string displayName, competitionName, competitionDataFile, nameFirstItem;
    std::u16string buffer;
    std::string refusal;  // why the reader stopped the parser, when it did
};

// Keeps at most `units` units, never the first half of a surrogate pair alone.
std::u16string cut(const std::u16string& text, size_t units) {
    if (text.size() <= units) {
        return text;
    }
    size_t n = units;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) {
        --n;
    }
    return text.substr(0, n);
}

// A count of the file: leading white space, an optional sign, digits up to the first other character.
// A text without digits leaves the count as it was; a value outside 0..highest gives 0.
int readCount(const char* element, const std::u16string& text, int current, int highest) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits = true;
        if (value <= highest) {  // stops growing once it is out of range anyway
            value = value * 10 + (text[i] - u'0');
        }
    }
    if (!digits) {
        return current;
    }
    if (negative) {
        value = -value;
    }
    if (value < 0 || value > highest) {
        DebugPrintf("LoadEventMapFile: %s %s is out of range 0..%d\n", element, utf16ToUtf8(text).c_str(),
                    highest);
        return 0;
    }
    return static_cast<int>(value);
}

bool readFlag(const std::u16string& text) {
    const std::string value = utf16ToUtf8(text);
    return strcasecmp(value.c_str(), "true") == 0 || value == "1";
}

void refuse(ReaderState* state, std::string reason) {
    state->refusal = std::move(reason);
    XML_StopParser(state->parser, XML_FALSE);
}

void XMLCALL xmlDeclaration(void* userData, const XML_Char*, const XML_Char* encoding, int) {
    auto* state = static_cast<ReaderState*>(userData);
    if (encoding != nullptr && strcasecmp(encoding, "UTF-8") != 0) {
        refuse(state, std::string("the file is encoded in ") + encoding + ", not in UTF-8");
    }
}

// Behind a document type the parser takes an entity it knows nothing of for one declared elsewhere and
// leaves it out of the text; the map has no such entities, so it is refused like any undefined one.
void XMLCALL skippedEntity(void* userData, const XML_Char*, int isParameterEntity) {
    if (isParameterEntity == 0) {
        refuse(static_cast<ReaderState*>(userData), XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
    }
}

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char**) {
    auto* state = static_cast<ReaderState*>(userData);
    if (std::strcmp(name, "entity") == 0) {
        if (state->events.size() >= static_cast<size_t>(kMaxEvents)) {
            refuse(state, "more than " + std::to_string(kMaxEvents) + " events");
            return;
        }
        state->inEntity = true;
        DebugPrintf("Entity found\n");
        state->skaters = state->items = state->marks = state->judges = 0;
        state->indexResult = state->indexEvent = 0;
        state->supportMarkInputAndOrder = state->supportResult = false;
        state->displayName.clear();
        state->competitionName.clear();
        state->competitionDataFile.clear();
        state->nameFirstItem.clear();
    } else if (std::strcmp(name, "events") == 0) {
        state->inEvents = true;
    }
    if (state->inEvents && state->inEntity) {
        state->buffer.clear();
    }
}

void XMLCALL characterData(void* userData, const XML_Char* s, int len) {
    auto* state = static_cast<ReaderState*>(userData);
    // Text may come in several pieces; it is gathered up to the buffer's size.
    if (state->buffer.size() < kBufferUnits) {
        state->buffer =
            cut(state->buffer + utf8ToUtf16(std::string_view(s, static_cast<size_t>(len))), kBufferUnits);
    }
}

void finishEntity(ReaderState* state) {
    auto rec = std::make_shared<cEventRec>();
    rec->setCompetitionListId(0);
    rec->setControllerNo(0);
    rec->setCompetitionDataFile(state->competitionDataFile);
    rec->setDisplayName(state->displayName);
    rec->setCompetitionName(state->competitionName);
    rec->setIndexEvent(state->indexEvent);
    rec->setIndexResult(state->indexResult);
    rec->setNumberOfItems(state->items);
    rec->setNameFirstItem(state->nameFirstItem);
    rec->setNumberOfJudges(state->judges);
    rec->setNumberOfMarks(state->marks);
    rec->setNumberOfSkaters(state->skaters);
    rec->setSupportMarkInputAndOrder(state->supportMarkInputAndOrder);
    rec->setSupportResult(state->supportResult);
    DebugPrintf("LoadEventMapFile endElement: %s\n", utf16ToUtf8(state->competitionDataFile).c_str());
    DebugPrintf("LoadEventMapFile endElement: %s\n", utf16ToUtf8(state->displayName).c_str());
    state->events.push_back(std::move(rec));
    state->inEntity = false;
}

void XMLCALL endElement(void* userData, const XML_Char* name) {
    auto* state = static_cast<ReaderState*>(userData);
    struct TextField {
        const char* name;
        std::u16string ReaderState::*field;
    };
    static constexpr TextField kTexts[] = {
        {"display-name", &ReaderState::displayName},
        {"competition-name", &ReaderState::competitionName},
        {"competition-data-file", &ReaderState::competitionDataFile},
        {"name-first-item", &ReaderState::nameFirstItem},
    };
    struct CountField {
        const char* name;
        int ReaderState::*field;
        int highest;
    };
    static constexpr CountField kCounts[] = {
        {"number-of-skaters", &ReaderState::skaters, kMaxEventSkaters},
        {"number-of-items", &ReaderState::items, kMaxEventItems},
        {"number-of-marks", &ReaderState::marks, kMaxEventMarks},
        {"number-of-judges", &ReaderState::judges, kMaxEventJudges},
        {"index-event", &ReaderState::indexEvent, kMaxEventIndex},
        {"index-result", &ReaderState::indexResult, kMaxEventIndex},
    };
    for (const TextField& text : kTexts) {
        if (std::strcmp(name, text.name) == 0) {
            state->*text.field = cut(state->buffer, kTextUnits);
            return;
        }
    }
    for (const CountField& count : kCounts) {
        if (std::strcmp(name, count.name) == 0) {
            state->*count.field = readCount(name, state->buffer, state->*count.field, count.highest);
            return;
        }
    }
    if (std::strcmp(name, "support-mark-input-and-order") == 0) {
        state->supportMarkInputAndOrder = readFlag(state->buffer);
    } else if (std::strcmp(name, "support-result") == 0) {
        state->supportResult = readFlag(state->buffer);
    } else if (std::strcmp(name, "entity") == 0 && state->inEntity && state->refusal.empty()) {
        finishEntity(state);
    } else if (std::strcmp(name, "events") == 0) {
        state->inEvents = false;
    }
}

bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

bool fail(std::string* errorText, const std::string& text) {
    std::fputs(text.c_str(), stderr);
    if (errorText != nullptr) {
        *errorText = text;
    }
    return false;
}

// Reads the file into the state; false with the reason.
bool parseFile(const std::string& path, ReaderState& state, std::string* errorText) {
    // The file is UTF-8 whatever it claims; a declaration of another encoding is refused.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        return fail(errorText, "Couldn't allocate memory for parser!");
    }
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetXmlDeclHandler(parser.get(), xmlDeclaration);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetCharacterDataHandler(parser.get(), characterData);
    XML_SetSkippedEntityHandler(parser.get(), skippedEntity);

    // Opened without waiting and before the guarded read, so a FIFO or a folder is refused at once and
    // named, whatever the guarded read makes of it.
    const FileForReading opened = OpenRegularFileForReading(path);
    if (opened.fd < 0) {
        if (opened.error == ENOENT) {
            return true;  // no map yet
        }
        return fail(errorText, "Can't open " + path + ": " + opened.refusal + "\n");
    }
    const int fd = opened.fd;
    const SavedFileReading reading(path);
    if (!reading.refusal().empty()) {
        ::close(fd);
        return fail(errorText, reading.refusal() + "\n");
    }
    std::unique_ptr<FILE, FileClose> file(::fdopen(fd, "rb"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        return fail(errorText, "Can't open " + path + ": " + std::strerror(error) + "\n");
    }
    char block[kBlockSize];
    for (bool first = true;; first = false) {
        const size_t n = std::fread(block, 1, sizeof block, file.get());
        if (std::ferror(file.get())) {
            return fail(errorText, "Read error\n");
        }
        // The parser would follow a UTF-16 byte-order mark whatever it was told.
        if (first && startsWithUtf16Mark(std::string_view(block, n))) {
            return fail(errorText, "Parse error at line 1:\nthe file is encoded in UTF-16, not in UTF-8\n");
        }
        const bool done = std::feof(file.get()) != 0;
        if (XML_Parse(parser.get(), block, static_cast<int>(n), done) == XML_STATUS_ERROR) {
            const std::string reason =
                state.refusal.empty() ? XML_ErrorString(XML_GetErrorCode(parser.get())) : state.refusal;
            return fail(errorText, "Parse error at line " +
                                       std::to_string(XML_GetCurrentLineNumber(parser.get())) + ":\n" +
                                       reason + "\n");
        }
        if (done) {
            return true;
        }
    }
}

}  // namespace

bool LoadEventMapFile(const std::string& path, ModelRemoteMgmr& manager, std::string* errorText) {
    if (errorText != nullptr) {
        errorText->clear();
    }
    ReaderState state;
    const bool read = parseFile(path, state, errorText);
    manager.replaceEventRecs(std::move(state.events));
    return read;
}
