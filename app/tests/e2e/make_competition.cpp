// make_competition: writes a competition file with known competitors, jury and marks through the
// program's own model, as the forms and the mark-input page would, so that the end-to-end helpers
// can be checked against files the program really writes. A tool of the tests, installed nowhere.
//
//   make_competition DESCRIPTION
//
// DESCRIPTION is a UTF-8 text file, one item a line, fields separated by tabs:
//   file      PATH  FILE-NUMBER
//   title     CHAMPIONSHIP  VENUE  DATE  COMPETITION-NAME
//   kind      KIND  METHOD
//   parts     COMPULSORY  SHORT  LONG                 (0 or 1 each)
//   figures   COUNT                                   (compulsory figures or dances, 1..4)
//   option    INDEX  VALUE                            (option switch 0..15 of the rule set)
//   weights   CN  CD  SN  SD  LN  LD                  (numerator and denominator per part)
//   referee   NAME  NATION
//   assistant NAME  NATION
//   judge     NAME  NATION                            (once per judge, in order)
//   skater    NAME  NATION  CLUB  [PARTNER  NATION]
//   info      SKATER  TEXT
//   status    SKATER  RESULT-TYPE  CODE                (not ranked in that result)
//   order     PART  N1  N2 ...                        (part 0..2, competitor numbers by position)
//   short     SKATER  A1,A2,...  B1,B2,...            (marks in tenths, one per judge)
//   long      SKATER  A1,A2,...  B1,B2,...
//   figure    SKATER  FIGURE  M1,M2,...               (figure 1..4)
// The marks are stored and summed one line after the other; at the end the results of each part
// that got marks are computed and saved, as when the operator leaves the mark input.
// Exit status 0 on success, 1 when the file could not be written, 2 on a bad description.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

int toInt(const std::string& text) {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size()) {
        throw std::invalid_argument("not a number: " + text);
    }
    return value;
}

std::vector<int> marksOf(const std::string& text) {
    std::vector<int> marks;
    std::stringstream in(text);
    std::string mark;
    while (std::getline(in, mark, ',')) {
        marks.push_back(toInt(mark));
    }
    return marks;
}

void need(const std::vector<std::string>& f, size_t count) {
    if (f.size() < count) {
        throw std::invalid_argument("too few fields for '" + f[0] + "'");
    }
}

void setOfficial(tsOfficial& official, const std::vector<std::string>& f) {
    need(f, 3);
    writeField(official.Name, utf8ToCp1252(f[1]));
    writeField(official.Nation, utf8ToCp1252(f[2]));
}

struct Marks {
    int part;  // PART_COMPULSORY, PART_SHORT or PART_LONG
    int skater;
    int figure;
    std::vector<int> a;
    std::vector<int> b;
};

struct Description {
    std::string path;
    int fileNumber = 0;
    std::vector<std::string> title{"", "", "", ""};
    int kind = 0;
    int method = 6;
    std::vector<std::vector<std::string>> header;  // lines applied to the loaded header
    std::vector<Marks> marks;
};

Description readDescription(const char* name) {
    std::ifstream in(name);
    if (!in) {
        throw std::invalid_argument(std::string("can't read ") + name);
    }
    Description d;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = splitTabs(line);
        if (f.empty() || f[0].empty()) {
            continue;
        }
        if (f[0] == "file") {
            need(f, 3);
            d.path = f[1];
            d.fileNumber = toInt(f[2]);
        } else if (f[0] == "title") {
            need(f, 5);
            d.title.assign(f.begin() + 1, f.begin() + 5);
        } else if (f[0] == "kind") {
            need(f, 3);
            d.kind = toInt(f[1]);
            d.method = toInt(f[2]);
        } else if (f[0] == "short" || f[0] == "long") {
            need(f, 4);
            d.marks.push_back(
                Marks{f[0] == "long" ? PART_LONG : PART_SHORT, toInt(f[1]), 0, marksOf(f[2]), marksOf(f[3])});
        } else if (f[0] == "figure") {
            need(f, 4);
            d.marks.push_back(Marks{PART_COMPULSORY, toInt(f[1]), toInt(f[2]), marksOf(f[3]), {}});
        } else {
            d.header.push_back(f);
        }
    }
    if (d.path.empty()) {
        throw std::invalid_argument("no 'file' line");
    }
    return d;
}

void applyHeaderLine(tsKda* kda, tsTeilnehmer* tene, const std::vector<std::string>& f) {
    const std::string& what = f[0];
    if (what == "parts") {
        need(f, 4);
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartFlags[p] = static_cast<byte>(toInt(f[1 + p]));
        }
    } else if (what == "figures") {
        need(f, 2);
        kda->CompulsoryCount = static_cast<int16>(toInt(f[1]));
    } else if (what == "option") {
        need(f, 3);
        const int index = toInt(f[1]);
        if (index < 0 || index >= KDA_OPTIONS_LEN) {
            throw std::invalid_argument("bad option line");
        }
        kda->Options[index] = static_cast<byte>(toInt(f[2]));
    } else if (what == "weights") {
        need(f, 7);
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(toInt(f[1 + 2 * p])),
                                               static_cast<int16>(toInt(f[2 + 2 * p]))};
        }
    } else if (what == "referee") {
        setOfficial(kda->Referee, f);
    } else if (what == "assistant") {
        setOfficial(kda->AssistantReferee, f);
    } else if (what == "judge") {
        if (kda->JudgeCount >= _COUNT_MAX_MARK_) {
            throw std::invalid_argument("more than nine judges");
        }
        setOfficial(kda->Judges[kda->JudgeCount++], f);
    } else if (what == "skater") {
        need(f, 4);
        if (kda->CompetitorCount >= TMaxTene) {
            throw std::invalid_argument("too many skaters");
        }
        tsTeilnehmer& tn = tene[kda->CompetitorCount++];
        // Name and nation of the skater, the club, then name and nation of each further member.
        for (size_t m = 0; m < MEMBERS_MAX; m++) {
            const size_t at = m == 0 ? 1 : 2 + 2 * m;
            if (at + 1 >= f.size()) {
                break;
            }
            writeField(tn.Names[m], utf8ToCp1252(f[at]));
            writeField(tn.Nations[m], utf8ToCp1252(f[at + 1]));
        }
        writeField(tn.Club, utf8ToCp1252(f[3]));
        for (int p = 0; p < PART_COUNT; p++) {
            tn.PartFlags[p] = kda->PartFlags[p];
        }
    } else if (what == "info") {
        need(f, 3);
        const int n = toInt(f[1]);
        if (n < 1 || n > kda->CompetitorCount) {
            throw std::invalid_argument("info for an unknown skater");
        }
        const std::u16string text = utf8ToUtf16(f[2]).substr(0, SKATER_INFO_LEN - 1);
        std::copy(text.begin(), text.end(), tene[n - 1].SkaterInfo);
    } else if (what == "status") {
        need(f, 4);
        const int n = toInt(f[1]);
        const int type = toInt(f[2]);
        if (n < 1 || n > kda->CompetitorCount || type < 1 || type > MAX_SUM_LINES) {
            throw std::invalid_argument("bad status line");
        }
        tene[n - 1].StatusCodes[type - 1] = static_cast<signed char>(toInt(f[3]));
    } else if (what == "order") {
        need(f, 2);
        const int part = toInt(f[1]);
        if (part < 0 || part >= PART_COUNT || f.size() - 2 > TMaxTene) {
            throw std::invalid_argument("bad order line");
        }
        for (size_t i = 2; i < f.size(); i++) {
            kda->SkatingOrder[part][i - 2] = static_cast<int16>(toInt(f[i]));
        }
    } else {
        throw std::invalid_argument("unknown line '" + what + "'");
    }
}

void write(const Description& d) {
    if (!createCompetitionFile(d.path.c_str(), utf8ToCp1252(d.title[0]).c_str(),
                               utf8ToCp1252(d.title[1]).c_str(), utf8ToCp1252(d.title[2]).c_str(),
                               utf8ToCp1252(d.title[3]).c_str(), d.fileNumber, d.kind, d.method)) {
        throw std::runtime_error("can't create " + d.path);
    }
    _Competition comp;
    comp.setCompFileName(d.path.c_str());
    if (comp.load() != ROLDRV_OK) {
        throw std::runtime_error("can't read back " + d.path);
    }
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    comp.getKDA(&kda);
    comp.getCompetitorList(&tene);
    for (const auto& line : d.header) {
        applyHeaderLine(kda, tene, line);
    }
    if (comp.save() != ROLDRV_OK) {
        throw std::runtime_error("can't save " + d.path);
    }
    bool marked[PART_COUNT] = {false, false, false};
    for (const Marks& m : d.marks) {
        const bool twoLines = m.part != PART_COMPULSORY;
        if (m.skater < 1 || m.skater > kda->CompetitorCount ||
            static_cast<int>(m.a.size()) != kda->JudgeCount ||
            (twoLines && static_cast<int>(m.b.size()) != kda->JudgeCount) ||
            (!twoLines && (m.figure < 1 || m.figure > kda->CompulsoryCount))) {
            throw std::invalid_argument("bad marks for skater " + std::to_string(m.skater));
        }
        _Competition::CriticalSection lock(&comp);
        if (m.part == PART_COMPULSORY) {
            comp.setFigureMarks(m.skater, m.figure, kda->JudgeCount, m.a.data());
            comp.saveCompulsoryMarks(m.skater);
        } else if (m.part == PART_LONG) {
            comp.setLongMarksA(m.skater, kda->JudgeCount, m.a.data());
            comp.setLongMarksB(m.skater, kda->JudgeCount, m.b.data());
            comp.saveLongMarks(m.skater);
        } else {
            comp.setShortMarksA(m.skater, kda->JudgeCount, m.a.data());
            comp.setShortMarksB(m.skater, kda->JudgeCount, m.b.data());
            comp.saveShortMarks(m.skater);
        }
        marked[m.part] = true;
    }
    if (marked[PART_COMPULSORY]) {
        comp.calcCompulsoryResults(0);
    }
    if (marked[PART_SHORT]) {
        comp.calcShortResults(0);
    }
    if (marked[PART_LONG]) {
        comp.calcLongResults(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_competition DESCRIPTION\n");
        return 2;
    }
    try {
        write(readDescription(argv[1]));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "make_competition: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_competition: %s\n", e.what());
        return 1;
    }
    return 0;
}
