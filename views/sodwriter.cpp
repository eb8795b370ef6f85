#include "views/sodwriter.h"

#include <strings.h>

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "platform/save/filereplace.h"
#include "platform/sys/debug.h"
#include "platform/sys/notifier.h"
#include "platform/text/fixedfield.h"
#include "platform/text/textformat.h"
#include "platform/text/texthelpers.h"
#include "views/rolforms.h"

namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kNoFiguresText = "The competition has no compulsory figures or dances";
constexpr const char* kRightsNotice = "Copyright (c) the Scorvane developers. All rights reserved.";
// Names longer than this, of a single skater, are split in two strings at their last blank.
constexpr size_t kSplitNameLength = 20;

// One script in the making: the competition, the form and the walk through sheets and pages. Every
// text it puts between double quotes, whether typed by the operator or read from ROLLER.INI, goes
// through doubleQuotes: a quote of its own would end the string for the form filler.
class SodBuilder {
  public:
    SodBuilder(const SodCompetition& competition, byte formType, Segment segment, int pageSize)
        : c_(competition),
          kda_(competition.kda),
          formType_(formType),
          segment_(segment),
          pageSize_(pageSize) {}

    // Refuses a part whose order is empty, and a compulsory form with nothing to list its skaters
    // against.
    SodRefusal plan() {
        const bool dance = isDanceKind(kda_.Wettbewerb);
        elements_ = kda_.CompulsoryCount + kda_.AdditionalCompulsoryItems;
        sheets_ = 1;
        figuresPerPage_ = elements_;
        if (isSheetPerFigureForm(formType_)) {
            sheets_ = kda_.CompulsoryCount + (dance ? kda_.AdditionalCompulsoryItems : 0);
            figuresPerPage_ = 1;
        }
        // An empty order is refused first and without a message: the caller then asks whether the
        // order was entered.
        skaters_ = CountSkatersInOrder(&kda_, segment_);
        if (skaters_ <= 0) {
            return SodRefusal::EmptyOrder;
        }
        // The rotation of the compulsory order divides by the number of elements.
        if (segment_ == PART_COMPULSORY && (elements_ <= 0 || sheets_ <= 0)) {
            return SodRefusal::NoFigures;
        }
        return SodRefusal::None;
    }

    std::string build(const SodTimestamp& now) {
        char templateName[256];
        getFormName(formType_, templateName, sizeof templateName);
        template_ = templateName;
        event_ = doubleQuotes(readField(kda_.Championship));
        competition_ = doubleQuotes(readField(kda_.CompetitionName));

        out_ = "/*\n";
        AppendFormatted(out_, "   %s\n\n", kRightsNotice);
        AppendFormatted(out_, "   Date:     %02i/%02i/%02i\n", now.year, now.month, now.day);
        AppendFormatted(out_, "   Time:     %02i:%02i:%02i\n", now.hour, now.minute, now.second);
        out_ += "   Creator:  CScorvane.EXE\n";
        out_ += "*/\n\n\n";
        for (int sheet = 1; sheet <= sheets_; ++sheet) {
            writeSheet(sheet);
        }
        out_ += "\n\nend .\n\n";
        return std::move(out_);
    }

  private:
    void writeSheet(int sheet) {
        // A quartet takes two lines a competitor: its name, then its four skaters on one line.
        const bool quartets = isQuartetKind(kda_.Wettbewerb);
        int line = 0;
        for (int position = 1; position <= skaters_; ++position) {
            if (line % pageSize_ == 0) {
                writePageHead(sheet, position);
                line = 0;
            }
            writeMarkLines(position, line);
            writeSkaterLine(sheet, position, line);
            line += quartets ? 2 : 1;
        }
        out_ += "\n\ntypeset page;\n\n";
    }

    void writePageHead(int sheet, int position) {
        if (position > 1) {
            out_ += "\ntypeset page;\n\n";
        }
        AppendFormatted(out_, "\npendrel          = %s;", template_.c_str());
        AppendFormatted(out_, "\n\nevent             = \"%s\";", event_.c_str());
        AppendFormatted(out_, "\n\ncompetition       = \"%s\";\n", competition_.c_str());
        for (int j = 0; j < figuresPerPage_; ++j) {
            writeFigureLine(j, figuresPerPage_ == 1 ? sheet : j + 1);
        }
        out_ += "\n\n";
        if (formType_ == 45 || formType_ == 46) {
            AppendFormatted(out_, "figure title     = \"Figure %i\";\n\n", sheet);
        } else if (formType_ == 47 || formType_ == 48) {
            AppendFormatted(out_, "figure title     = \"Dance %i\";\n\n", sheet);
        }
    }

    // Element 1..m of the rotation shown on figure line j. The last element of a dance competition
    // with a short part is the short dance, which the header keeps in the fourth slot.
    void writeFigureLine(int j, int element) {
        const byte kind = kda_.Wettbewerb;
        const bool dance = isDanceKind(kind);
        const bool shortDance = dance && kda_.PartFlags[PART_SHORT] && element == elements_;
        const int slot = shortDance ? CNT_MARKS_COMP - 1 : element - 1;
        const bool validSlot = slot >= 0 && slot < CNT_MARKS_COMP;
        const int number = validSlot ? kda_.CompulsoryIds[slot] : 0;
        std::string name;
        if (number > 0 && kda_.PartFlags[PART_COMPULSORY]) {
            if (compulsoryElementsOf(kind) == CompulsoryElements::Figures) {
                name = c_.names.singleFigureName(number, kda_.FootLetters[slot]);
            } else if (dance && shortDance) {
                name = c_.names.shortDanceName(kind, number);
            } else if (dance) {
                name = isCoupleDanceKind(kind) ? c_.names.coupleCompulsoryDanceName(number)
                                               : c_.names.compulsoryDanceName(number);
            }
        }
        AppendFormatted(out_, "\nfigure  %i        = {%2i, \"%s\"};", j, number, doubleQuotes(name).c_str());
    }

    // The judges of a compulsory form mark each element from the skater who starts it on.
    void writeMarkLines(int position, int line) {
        const byte kind = kda_.Wettbewerb;
        if (isSheetPerFigureForm(formType_) || segment_ != PART_COMPULSORY ||
            compulsoryElementsOf(kind) == CompulsoryElements::None || !kda_.PartFlags[PART_COMPULSORY]) {
            return;
        }
        for (int e = 0; e <= elements_; ++e) {
            if (rotate(1, e) == position) {
                AppendFormatted(out_, "\nmark %2i;\n", line);
            }
        }
    }

    void writeSkaterLine(int sheet, int position, int line) {
        const int competitor = competitorAt(sheet, position);
        if (competitor < 1 || competitor > std::min<int>(kda_.CompetitorCount, TMaxTene)) {
            return;
        }
        const tsTeilnehmer& skater = c_.competitors[competitor - 1];
        char trimmed[NAME_LEN + 1];
        TrimCopy(trimmed, sizeof trimmed, readField(skater.Names[0]).c_str());
        std::string first = trimmed;
        std::optional<std::string> rest;
        const byte kind = kda_.Wettbewerb;
        const size_t blank = first.rfind(' ');
        if (isSingleSkaterKind(kind) && first.size() > kSplitNameLength && blank != std::string::npos) {
            rest = first.substr(blank);
            first.resize(blank);
        }
        AppendFormatted(out_, "skater  %2i  = {%2i, \"%s\", ", line, position, doubleQuotes(first).c_str());
        if (rest) {
            AppendFormatted(out_, "\"%s\"", doubleQuotes(*rest).c_str());
        } else if (memberLinesOfKind(kind) == 2) {
            AppendFormatted(out_, "\"%s\"", doubleQuotes(readField(skater.Names[1])).c_str());
        } else if (isQuartetKind(kind)) {
            AppendFormatted(out_, "\"%s   %s   %s   %s\"", doubleQuotes(readField(skater.Names[1])).c_str(),
                            doubleQuotes(readField(skater.Names[2])).c_str(),
                            doubleQuotes(readField(skater.Names[3])).c_str(),
                            doubleQuotes(readField(skater.Names[4])).c_str());
        } else {
            out_ += "\"\"";
        }
        out_ += "};\n";
    }

    // The competitor at the position: in the compulsory order rotated for the sheet, else in the
    // part's own order.
    int competitorAt(int sheet, int position) const {
        if (segment_ != PART_COMPULSORY) {
            return kda_.SkatingOrder[segment_][position - 1];
        }
        int place = rotate(position, sheet);
        if (place < 1 || place > TMaxTene) {
            Notify(kErrorCaption, "Skating Order Array out of bounds");
            place = 1;
        }
        return kda_.SkatingOrder[PART_COMPULSORY][place - 1];
    }

    int rotate(int place, int element) const {
        return RotatedOrderPositionFor(kda_.CalcMethod, place, element, skaters_, elements_);
    }

    const SodCompetition& c_;
    const tsKda& kda_;
    const byte formType_;
    const Segment segment_;
    const int pageSize_;
    int elements_ = 0;
    int sheets_ = 0;
    int figuresPerPage_ = 0;
    int skaters_ = 0;
    std::string template_;
    std::string event_;
    std::string competition_;
    std::string out_;
};

// Other files in the folder whose name is the script's in another letter case: written on a system
// that ignores case, they would otherwise be found in place of the new script. A name that leads to
// the script just written (a link to it, or the name the link at path leads to) is the script itself
// and stays.
void removeCaseVariants(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    struct stat written {};
    if (::stat(path.c_str(), &written) != 0) {
        DebugPrintf("writeSodText: cannot find %s again: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    std::error_code error;
    const std::string name = path.filename().string();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string other = entry.path().filename().string();
        if (other == name || strcasecmp(other.c_str(), name.c_str()) != 0 || entry.is_directory(error)) {
            continue;
        }
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0 && st.st_dev == written.st_dev &&
            st.st_ino == written.st_ino) {
            continue;
        }
        fs::remove(entry.path(), error);
        if (error) {
            DebugPrintf("writeSodText: cannot remove %s: %s\n", entry.path().c_str(),
                        error.message().c_str());
        }
    }
}

std::optional<std::string> buildQuietly(const SodCompetition& competition, byte formType,
                                        const SodTimestamp& now, SodRefusal& reason) {
    int part = 0;
    int pageSize = 16;
    getFormTypeInfo(formType, &part, &pageSize);
    if (part == 0) {
        reason = SodRefusal::UnsupportedType;
        return std::nullopt;
    }
    // The form types list the segments by their numbers 1..3.
    SodBuilder builder(competition, formType, *segmentOfNumber(part), pageSize);
    reason = builder.plan();
    if (reason != SodRefusal::None) {
        return std::nullopt;
    }
    return builder.build(now);
}

bool writeQuietly(const std::string& text, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n') {
            bytes.push_back('\r');
        }
        bytes.push_back(static_cast<std::uint8_t>(ch));
    }
    try {
        WriteFileReplacing(path, bytes);
    } catch (const std::runtime_error& error) {
        DebugPrintf("writeSodText: %s\n", error.what());
        return false;
    }
    removeCaseVariants(path);
    return true;
}

void notifyRefusal(SodRefusal reason) {
    const std::string text = sodRefusalText(reason);
    if (!text.empty()) {
        Notify(kErrorCaption, text);
    }
}

}  // namespace

std::string sodScriptPath(const std::string& championshipFolder) {
    if (championshipFolder.empty()) {
        return kSodFileName;
    }
    return (std::filesystem::path(championshipFolder) / kSodFileName).string();
}

SodTimestamp sodTimestampAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

SodTimestamp currentSodTimestamp() {
    return sodTimestampAt(std::time(nullptr));
}

void doubleQuotes(const char* pStrIn, char* pStrOut, int size) {
    assert(pStrOut != NULL);
    assert(pStrIn != NULL);
    if (size <= 0) {
        return;
    }
    std::memset(pStrOut, 0, static_cast<size_t>(size));
    const std::string doubled = doubleQuotes(std::string(pStrIn));
    size_t length = std::min(doubled.size(), static_cast<size_t>(size) - 1);
    // Never end on half of a doubled quote: the filler would read it as the end of the string.
    const size_t quotes = static_cast<size_t>(std::count(doubled.begin(), doubled.begin() + length, '"'));
    if (quotes % 2 != 0) {
        --length;
    }
    std::memcpy(pStrOut, doubled.data(), length);
}

std::string doubleQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        out += ch;
        if (ch == '"') {
            out += '"';
        }
    }
    return out;
}

std::optional<std::string> buildSodText(const SodCompetition& competition, byte formType,
                                        const SodTimestamp& now) {
    SodRefusal reason = SodRefusal::None;
    std::optional<std::string> text = buildQuietly(competition, formType, now, reason);
    notifyRefusal(reason);
    return text;
}

bool writeSodText(const std::string& text, const std::string& path) {
    if (!writeQuietly(text, path)) {
        notifyRefusal(SodRefusal::CannotCreate);
        return false;
    }
    return true;
}

bool writeSodFile(const SodCompetition& competition, byte formType, const std::string& path,
                  const SodTimestamp& now) {
    const std::optional<std::string> text = buildSodText(competition, formType, now);
    return text && writeSodText(*text, path);
}

bool writeSodFile(const tsKda* kda, const tsTeilnehmer* competitors, byte formType, const char* path,
                  std::time_t now) {
    assert(kda != NULL && competitors != NULL && path != NULL);
    if (kda == nullptr || competitors == nullptr || path == nullptr) {
        return false;
    }
    static const VocabularySodNames names;
    return writeSodFile(SodCompetition{*kda, competitors, names}, formType, path, sodTimestampAt(now));
}

std::string sodRefusalText(SodRefusal reason) {
    switch (reason) {
        case SodRefusal::UnsupportedType:
            return "Pendrel type is not supported";
        case SodRefusal::NoFigures:
            return kNoFiguresText;
        case SodRefusal::CannotCreate:
            return "Can't create the file ROLLER.SOD";
        default:
            return std::string();
    }
}

SodRefusal writeSodScript(const SodCompetition& competition, byte formType, const std::string& path,
                          const SodTimestamp& now) {
    SodRefusal reason = SodRefusal::None;
    const std::optional<std::string> text = buildQuietly(competition, formType, now, reason);
    if (!text) {
        return reason;
    }
    return writeQuietly(*text, path) ? SodRefusal::None : SodRefusal::CannotCreate;
}

SodRefusal writeSodScript(const tsKda& kda, const tsTeilnehmer* competitors, byte formType,
                          const std::string& path) {
    static const VocabularySodNames names;
    return writeSodScript(SodCompetition{kda, competitors, names}, formType, path, currentSodTimestamp());
}
