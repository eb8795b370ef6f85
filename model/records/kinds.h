#pragma once
// The competition kinds: one row per kind with what the program asks about a kind, so that each fact
// is stated once. Code that does a kind's own work may still branch on the kind; code that only asks
// what a kind is reads it here.
#include <cstddef>
#include <iterator>

#include "model/records/types.h"

// Who skates as one competitor.
enum class KindEntry : byte {
    SingleSkater,  // one skater
    Couple,        // two skaters, each with a name and a nation
    Quartet,       // four skaters under the quartet's name
    Team,          // a precision or show team: its name over two lines, one nation
};

// Free skating, or dance under the rules until 2015 or with the style dance since.
enum class KindDiscipline : byte { FreeSkating, DanceTill2015, StyleDance };

// What the competitors skate in the compulsory part.
enum class CompulsoryElements : byte { None, Figures, Dances };

// The short part: the short programme, or the dance the header keeps in its fourth compulsory slot,
// by the name store its id refers to.
enum class ShortPart : byte {
    Programme,           // the short programme of the free-skating kinds
    OriginalDance,       // the original dance (O.D.); its names come from the set-pattern store
    OriginalSetPattern,  // the original set pattern dance (O.S.P.)
    CouplesStyleDance,   // the style dance of the couples
    SoloStyleDance,      // the style dance of the solo skaters
};

// How a competitor's top-team membership is entered.
enum class TopTeams : byte {
    None,    // the kind has no top teams
    Levels,  // a level: none, group 1 or group 2
    YesNo,   // a top team or not
};

// The first report-text ids of a kind's list titles; a list adds the part or result type less one.
struct KindReportTexts {
    int order;           // skating orders of parts 1..3
    int result;          // results of result types 1..6
    int points;          // tables of points
    int placeMarks;      // place marks in rich text, and the rich-text result of one compulsory dance
    int placeMarksList;  // place marks on the lists: the style dances take the till-2015 titles there
    int victories;       // tables of victories
    int ceremony;        // awards ceremonies
    int partNames;       // the names of result types 1..6 (the spreadsheet's part column)
    int shortDance;      // the label of the short dance in the list of compulsory elements; 0 for none
};

// The titles of the stored rankings an automatic draw by groups follows: after the compulsory part,
// after the short part and after both together; empty where the draw does not follow that ranking.
struct KindDrawRankings {
    const char* compulsory;
    const char* shortPart;
    const char* combined;
};

struct CompetitionKindInfo {
    CompetitionKind kind;           // the header's `Wettbewerb`; the rows stand in this order
    KindDiscipline discipline;      // free skating or which dance rules
    KindEntry entry;                // who skates as one competitor
    int memberLines;                // name and nation lines of a competitor record in use (1, 2 or 5)
    int nationLines;                // of them, the lines whose nation the lists show (1, 2 or 5)
    CompulsoryElements compulsory;  // figures, dances or nothing in the compulsory part
    ShortPart shortPart;            // the short programme or which short dance
    const char* shortAbbreviation;  // "OD", "OSP" or "SD"; empty for the short programme, which each
                                    // list names in its own way
    bool shortInCompulsoryOrder;    // the short dance is skated in the compulsory order, rotated on
                                    // after the compulsory dances, when it has no order of its own
    int maxGroupSize;               // the largest group of a skating-order draw by groups
    TopTeams topTeams;              // whether and how top teams are entered
    KindReportTexts texts;          // list titles
    const char* typeCodes[4];       // the judging server's type of parts 1..3, then of every other
                                    // result; empty where the kind has none
    const char* exportName;         // the kind column of the spreadsheet export
    const char* treeBuilder;        // the name the trace gives the builder of the kind's navigation tree
    const char* entryTitle;         // the title over a competitor's name lines on the competitors page
    const char* newDialogText;      // the kind's text in the new-competition dialog and its imported rows
    bool offeredForNew;             // the new-competition dialog offers the kind; the older dance kinds
                                    // are only read from imported rows
    const char* detailsText;        // the kind's item on the details page
    int setUpItem;                  // the kind's place in the lists of kinds of the set-up pages: the
                                    // kinds offered for new competitions first
    bool partsByCompetitor;         // each competitor enters the compulsory part, the free skating or
                                    // both; elsewhere every competitor skates what the competition has
    KindDrawRankings drawRankings;  // the rankings a draw by groups follows, by their titles
    const char* shortDanceLabel;    // the short dance's label on the figure-names page; empty for the
                                    // short programme
    const char* shortDanceTitle;    // the title of the box that holds that label
};

// Columns: kind, discipline, entry, member lines, nation lines, compulsory, short part, its
// abbreviation, short in the compulsory order, largest group, top teams, list titles {order, result,
// points, place marks, place-marks list, victories, ceremony, part names, short dance}, type codes,
// export name, tree builder, entry title, new-dialog text, offered for new competitions, details
// text, set-up item, parts by competitor, draw rankings {compulsory, short, both}, short-dance
// label and title.
// clang-format off
inline constexpr CompetitionKindInfo kCompetitionKinds[] = {
    {CK_Single, KindDiscipline::FreeSkating, KindEntry::SingleSkater, 1, 1,
     CompulsoryElements::Figures, ShortPart::Programme, "", false, 6, TopTeams::Levels,
     {10, 20, 30, 40, 40, 50, 250, 340, 0},
     {"FIGURES", "SINGLES_SHORT", "SINGLES_LONG", ""}, "SINGLES",
     "buildMenuSingle", "Name of the Competitor",
     "Singles", true, "Single", 0, true,
     {"Compulsory Figures", "Short Programme", ""},
     "", ""},
    {CK_Pairs, KindDiscipline::FreeSkating, KindEntry::Couple, 2, 2,
     CompulsoryElements::None, ShortPart::Programme, "", false, 3, TopTeams::Levels,
     {10, 20, 30, 40, 40, 50, 250, 340, 0},
     {"", "PAIRS_SHORT", "PAIRS_LONG", ""}, "PAIRS",
     "buildMenuPairs", "Name of the Ladie/Man",
     "Pairs", true, "Pairs", 1, false,
     {"Compulsory Figures", "Short Programme", ""},
     "", ""},
    {CK_Dance_till_2015, KindDiscipline::DanceTill2015, KindEntry::Couple, 2, 2,
     CompulsoryElements::Dances, ShortPart::OriginalDance, "OD", true, 3, TopTeams::None,
     {60, 70, 80, 90, 90, 100, 260, 350, 221},
     {"DANCE_COMP", "DANCE_OD", "DANCE_FD", ""}, "COUPLES_DANCE",
     "buildMenuDance_till_2015", "Name of the Ladie/Man",
     "Dance till 2015", false, "Dance till 2015", 7, false,
     {"Compulsory Dances", "O.D./O.S.P.", "Compulsory Dances and O.D./O.S.P."},
     "O.D.", "Name of the Original Dance"},
    {CK_Quartets, KindDiscipline::FreeSkating, KindEntry::Quartet, 5, 5,
     CompulsoryElements::None, ShortPart::Programme, "", false, 3, TopTeams::YesNo,
     {10, 20, 30, 40, 40, 50, 250, 340, 0},
     {"SHOW", "SHOW", "SHOW", "SHOW"}, "QUARTETS",
     "buildMenuQuartets", "Name of the Competitor",
     "Quartets", true, "Quartets", 3, false,
     {"Compulsory Dances", "", ""},
     "", ""},
    {CK_Precision, KindDiscipline::FreeSkating, KindEntry::Team, 2, 1,
     CompulsoryElements::None, ShortPart::Programme, "", false, 1, TopTeams::YesNo,
     {10, 20, 30, 40, 40, 50, 250, 340, 0},
     {"PRECISION", "PRECISION", "PRECISION", "PRECISION"}, "PRECISION",
     "buildMenuPrecision", "Title of the Precision Team/Name ...",
     "Precision", true, "Precision", 4, false,
     {"Compulsory Dances", "", ""},
     "", ""},
    {CK_Show, KindDiscipline::FreeSkating, KindEntry::Team, 2, 1,
     CompulsoryElements::None, ShortPart::Programme, "", false, 1, TopTeams::YesNo,
     {10, 20, 30, 40, 40, 50, 250, 340, 0},
     {"SHOW", "SHOW", "SHOW", "SHOW"}, "SHOW",
     "buildMenuShow", "Title of the Show Team/Name ...",
     "Show", true, "Show", 5, false,
     {"Compulsory Dances", "", ""},
     "", ""},
    // The table of points takes the couple dance's titles.
    {CK_SoloDance_till_2015, KindDiscipline::DanceTill2015, KindEntry::SingleSkater, 1, 1,
     CompulsoryElements::Dances, ShortPart::OriginalSetPattern, "OSP", false, 6, TopTeams::None,
     {270, 280, 80, 300, 300, 310, 330, 360, 182},
     {"SOLO_COMP", "SOLO_FD", "SOLO_FD", ""}, "SOLO_DANCE",
     "buildMenuSolodance", "Name of the Competitor",
     "Solodance till 2015", false, "Solo Dance till 2015", 8, false,
     {"Compulsory Dances", "", ""},
     "O.S.P.", "Name of the O.S.P."},
    {CK_Dance_new, KindDiscipline::StyleDance, KindEntry::Couple, 2, 2,
     CompulsoryElements::Dances, ShortPart::CouplesStyleDance, "SD", true, 3, TopTeams::Levels,
     {370, 380, 390, 400, 90, 410, 430, 440, 224},
     {"DANCE_COMP", "DANCE_SD", "DANCE_FD", ""}, "COUPLES_DANCE",
     "buildMenuDance_new", "Name of the Ladie/Man",
     "Dance", true, "Dance", 2, false,
     {"Compulsory Dances", "Style Dance", "Compulsory and Style Dances"},
     "S.D.", "Name of the Style Dance"},
    {CK_SoloDance_new, KindDiscipline::StyleDance, KindEntry::SingleSkater, 1, 1,
     CompulsoryElements::Dances, ShortPart::SoloStyleDance, "SD", true, 6, TopTeams::Levels,
     {450, 460, 470, 480, 300, 490, 510, 520, 224},
     {"SOLO_COMP", "SOLO_SD", "SOLO_FD", ""}, "SOLO_DANCE",
     "buildMenuDance_new", "Name of the Competitor",
     "Solodance", true, "Solo Dance", 6, false,
     {"Compulsory Dances", "Style Dance", "Compulsory and Style Dances"},
     "S.D.", "Name of the Style Dance"},
};
// clang-format on

constexpr int kCompetitionKindCount = static_cast<int>(std::size(kCompetitionKinds));

// The row of a kind; nullptr for a code that is no kind (the header's byte may hold anything).
constexpr const CompetitionKindInfo* findCompetitionKind(int kind) {
    return kind >= 0 && kind < kCompetitionKindCount ? &kCompetitionKinds[kind] : nullptr;
}

constexpr bool isKnownKind(int kind) {
    return findCompetitionKind(kind) != nullptr;
}

// The row of a kind, or the fallback's row for a code that is no kind (for the lists that title such a
// competition as they title free skating).
constexpr const CompetitionKindInfo& competitionKindOr(int kind, CompetitionKind fallback) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr ? *info : kCompetitionKinds[fallback];
}

// What the kind's competitors skate in the compulsory part; nothing for a code that is no kind.
constexpr CompulsoryElements compulsoryElementsOf(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr ? info->compulsory : CompulsoryElements::None;
}

// The abbreviation of a kind's short dance ("OD", "OSP", "SD"), or the list's own word for the short
// programme of the free-skating kinds and of a code that is no kind.
constexpr const char* shortPartAbbreviation(int kind, const char* programme) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr && info->shortPart != ShortPart::Programme ? info->shortAbbreviation : programme;
}

static_assert(
    [] {
        for (int k = 0; k < kCompetitionKindCount; ++k) {
            const CompetitionKindInfo& info = kCompetitionKinds[k];
            if (info.kind != k || info.memberLines < 1 || info.memberLines > MEMBERS_MAX ||
                info.nationLines < 1 || info.nationLines > info.memberLines) {
                return false;
            }
        }
        return true;
    }(),
    "the rows of the kinds stand in the order of their codes, with member lines the records hold");

// The set-up pages list every kind once: the kinds offered for new competitions, then the others.
static_assert(
    [] {
        int offered = 0;
        for (const CompetitionKindInfo& info : kCompetitionKinds) {
            offered += info.offeredForNew ? 1 : 0;
        }
        for (int k = 0; k < kCompetitionKindCount; ++k) {
            const CompetitionKindInfo& info = kCompetitionKinds[k];
            if (info.setUpItem < 0 || info.setUpItem >= kCompetitionKindCount ||
                (info.setUpItem < offered) != info.offeredForNew) {
                return false;
            }
            for (int other = 0; other < k; ++other) {
                if (kCompetitionKinds[other].setUpItem == info.setUpItem) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "the kinds stand once each in the set-up pages' lists, those offered for new competitions first");

// ---- Questions about one kind -------------------------------------------------------------------
// Each answers false for a code that is no kind.
bool isSingleSkaterKind(byte kind);
bool isDanceKind(byte kind);
bool isDanceTill2015Kind(byte kind);
bool isStyleDanceKind(byte kind);
bool isCoupleDanceKind(byte kind);
bool isFreeSkatingKind(byte kind);
// Pairs and the couple dances.
bool isCoupleKind(byte kind);
// Four skaters under the quartet's name.
bool isQuartetKind(byte kind);
bool skatesShortInCompulsoryOrder(byte kind);
// Each competitor enters the compulsory part, the free skating or both.
bool entersPartsByCompetitor(byte kind);
bool isSingleSkaterCompetition(const tsKda* pKda);
bool isCoupleDanceCompetition(const tsKda* pKda);
bool isDanceCompetition(const tsKda* pKda);
// How many member lines (name and nation) a competitor of the kind has: 1 for the single skaters,
// 2 for couples, precision and show teams (team name and a second line), 5 for quartets; 1 for a code
// that is no kind.
int memberLinesOfKind(int kind);
// 6 for single skaters, 3 for couples and quartets, 1 for precision and show; any other kind throws
// std::invalid_argument "Unknown competition kind!".
int getMaxGroupSize(int kind);
// The row whose short dance a list or page shows: a dance kind's own. No other kind shows one, but the
// header's byte may hold any code, and such a code shows the solo style dance's.
const CompetitionKindInfo& shortDanceKindOf(byte kind);
// Sets the parts a new competitor skates by default: compulsory and free, or free alone (the
// compulsory flag then stays as it was). Unknown kinds throw std::invalid_argument "competition kind
// is unknown".
void getDefaultCompetitorParts(int kind, byte* pCompulsory, byte* pFree);
