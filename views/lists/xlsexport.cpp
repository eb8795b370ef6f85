/*
 * Writes the four spreadsheet exports, each through exportSheet. exportSheet builds an ExportSheet
 * (a workbook holding one named sheet), takes the competition's lock, fetches the header record
 * and the competitor list, and hands them to a lambda that writes the header names in row 0 and
 * the data from row 1 on. The lock is left before the workbook is saved, so the file is written
 * outside it. writeNames, writePlace and rankedEntryOf share their column and numbering
 * conventions: competitor numbers are 1-based, and names take up to four columns from a given
 * start column.
 */
#include "views/lists/xlsexport.h"

#include <optional>
#include <string>

#include "model/competition/competition.h"
#include "model/scoring/calc.h"
#include "platform/text/fixedfield.h"
#include "platform/xls/workbook.h"
#include "views/lists/listtext.h"

using namespace lists;

namespace {

// A workbook with the one sheet every export writes.
class ExportSheet {
  public:
    // sheet_ is initialised from book_; this works because book_ is declared first and so is
    // constructed first.
    explicit ExportSheet(const char16_t* name) : sheet_(&book_.addSheet(name)) {}

    // The names go into row 0, one per column from column 0 in the order given, so every export
    // writes its data from row 1.
    void header(std::initializer_list<const char*> names) {
        std::uint32_t column = 0;
        for (const char* name : names) {
            sheet_->setStringCp1252(0, column++, name);
        }
    }
    void text(std::uint32_t row, std::uint32_t column, const std::string& value) {
        sheet_->setStringCp1252(row, column, value);
    }
    void integer(std::uint32_t row, std::uint32_t column, int value) {
        sheet_->setInteger(row, column, value);
    }
    void save(const char* path) const { book_.save(path); }

  private:
    xls::Workbook book_;
    xls::Worksheet* sheet_;
};

// The report text of a result type with part totals of the competition's kind.
std::string partName(const tsKda* pKda, ResultType type) {
    // The kind's part-name texts are chosen with CK_Single passed as the fallback kind and then
    // offset by the type's totals index, so the same index picks the column of tn.Totals and the
    // part's name.
    return competitionReportText(
        pKda, competitionKindOr(pKda->Wettbewerb, CK_Single).texts.partNames + totalsIndex(type));
}

// An unknown kind code yields the text "UNKNOWN" instead of a null pointer, so the TYPE cell is
// always written.
const char* kindText(byte kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr ? info->exportName : "UNKNOWN";
}

// Name and nation of the competitor in columns c and c + 1, the partner's in c + 2 and c + 3 when the
// competition has partners and this one is named.
void writeNames(ExportSheet& sheet, std::uint32_t row, std::uint32_t column, const tsKda* pKda,
                const tsTeilnehmer& tn) {
    sheet.text(row, column, readField(tn.Names[0]));
    sheet.text(row, column + 1, readField(tn.Nations[0]));
    // Only the first character of the partner's name is tested: for a single-skater competition,
    // or an empty partner name, columns c + 2 and c + 3 stay blank.
    if (!isSingleSkaterCompetition(pKda) && tn.Names[1][0] != '\0') {
        sheet.text(row, column + 2, readField(tn.Names[1]));
        sheet.text(row, column + 3, readField(tn.Nations[1]));
    }
}

// The ranked entry of competitor n (entries 1..AnzGewLf), or nullptr.
const tsErgEntry* rankedEntryOf(const Erg& result, int n) {
    // This is a linear scan over the ranked entries only, so an unranked competitor gets nullptr.
    // Example: with rankedCount 3 and entries for skaters 5, 2 and 7, n = 2 returns entries[1] and
    // n = 4 returns nullptr.
    for (int k = 1; k <= rankedCount(result); k++) {
        if (result.entries[k - 1].skater == n) {
            return &result.entries[k - 1];
        }
    }
    return nullptr;
}

// The result of a type the competition has; an empty one for a type it lacks.
void loadExistingResult(_Competition* pComp, ResultType type, Erg* pResult) {
    *pResult = Erg{};
    // For a type the competition lacks, the reset record stays, so the caller always receives a
    // defined Erg.
    if (pComp->hasResultType(resultTypeNumber(type))) {
        loadResultOrEmpty(pComp, type, pResult);
    }
}

void writePlace(ExportSheet& sheet, std::uint32_t row, std::uint32_t column, const Erg& result, int n) {
    const tsErgEntry* entry = rankedEntryOf(result, n);
    // With no ranked entry, or a place of 0, the cell is left empty rather than showing 0.
    if (entry != nullptr && entry->place > 0) {
        sheet.integer(row, column, entry->place);
    }
}

// Fills the sheet from the competition under its lock, then saves it after the lock is left.
template <typename Fill>
void exportSheet(_Competition* pComp, const char* path, const char16_t* sheetName, Fill fill) {
    ExportSheet sheet(sheetName);
    {
        // The lock lives only in this inner block. fill runs inside it and gets the records
        // fetched under it.
        _Competition::CriticalSection lock(pComp);
        tsKda* pKda = nullptr;
        tsTeilnehmer* pTene = nullptr;
        pComp->getKDA(&pKda);
        pComp->getCompetitorList(&pTene);
        fill(sheet, pKda, pTene);
    }
    // The save comes after the block, so the file I/O does not hold the competition's lock.
    sheet.save(path);
}

}  // namespace

// There is one row per competitor number 1..competitorCount, so an unranked competitor is still
// listed, with blank place cells.
void ExportAsExcelForDiplomes(_Competition* pComp, const char* path) {
    exportSheet(pComp, path, u"Result", [&](ExportSheet& sheet, tsKda* pKda, tsTeilnehmer* pTene) {
        const bool compulsory = hasPart(pKda, PART_COMPULSORY);
        const bool shortPart = hasPart(pKda, PART_SHORT);
        const bool longPart = hasPart(pKda, PART_LONG);
        // The free result follows the parts present: short and long give ShortLong, long alone
        // gives Long, and anything else gives Short, including a competition with neither.
        const ResultType freeType = shortPart && longPart ? ResultType::ShortLong
                                    : longPart            ? ResultType::Long
                                                          : ResultType::Short;
        Erg compulsoryResult{};
        Erg freeResult{};
        Erg combinedResult{};
        // The compulsory and combined records are loaded only when their parts exist; otherwise
        // they stay zeroed, and their columns are skipped below with the same conditions.
        if (compulsory) {
            loadExistingResult(pComp, ResultType::Compulsory, &compulsoryResult);
        }
        loadExistingResult(pComp, freeType, &freeResult);
        if (compulsory && longPart) {
            loadExistingResult(pComp, ResultType::Combination, &combinedResult);
        }
        sheet.header({"COMPETITION", "NAME1", "NATION1", "NAME2", "NATION2", "COMPULSORY", "FREE", "COMBINED",
                      "TYPE"});
        const std::string name = competitionName(pKda);
        for (int k = 1; k <= competitorCount(pKda); k++) {
            // Because the header takes row 0, the sheet row equals the competitor number.
            const auto row = static_cast<std::uint32_t>(k);
            sheet.text(row, 0, name);
            writeNames(sheet, row, 1, pKda, pTene[k - 1]);
            if (compulsory) {
                writePlace(sheet, row, 5, compulsoryResult, k);
            }
            writePlace(sheet, row, 6, freeResult, k);
            if (compulsory && longPart) {
                writePlace(sheet, row, 7, combinedResult, k);
            }
            sheet.text(row, 8, kindText(pKda->Wettbewerb));
        }
    });
}

void ExportResultAsXLS(_Competition* pComp, const char* path, int resultType) {
    // The number is converted before the lock is taken. An unknown number gives no type, and the
    // sheet is saved with only its header row.
    const std::optional<ResultType> type = totalledResultTypeOfNumber(resultType);
    exportSheet(pComp, path, u"Result", [&](ExportSheet& sheet, tsKda* pKda, tsTeilnehmer* pTene) {
        sheet.header({"COMPETITION", "COMPETITION_PART", "NAME1", "NATION1", "NAME2", "NATION2", "PLACE",
                      "POINTS", "MV", "RULE"});
        if (!type) {
            return;
        }
        Erg result{};
        loadResultOrEmpty(pComp, *type, &result);
        const std::string name = competitionName(pKda);
        const std::string part = partName(pKda, *type);
        // The row counter is kept apart from k, so skipped unranked competitors leave no gaps.
        // Rows follow competitor numbers, not places.
        std::uint32_t row = 1;
        for (int k = 1; k <= competitorCount(pKda); k++) {
            const tsErgEntry* entry = rankedEntryOf(result, k);
            if (entry == nullptr) {
                continue;
            }
            const tsTeilnehmer& tn = pTene[k - 1];
            sheet.text(row, 0, name);
            sheet.text(row, 1, part);
            writeNames(sheet, row, 2, pKda, tn);
            sheet.integer(row, 6, entry->place);
            // POINTS is the competitor's total at the type's totals index, formatted 8 wide with 3
            // decimals.
            sheet.text(row, 7, fixed(tn.Totals[totalsIndex(*type)], 8, 3));
            // The MV and RULE cells are filled only for entries that isRuleCode accepts; other
            // rows leave them blank.
            if (isRuleCode(*entry)) {
                sheet.text(row, 8, fixed(entry->value[COL_MAJORITY], 5, 1));
                sheet.text(row, 9, resultCodeText(entry->code));
            }
            ++row;
        }
    });
}

void ExportOrderAsXLS(_Competition* pComp, const char* path, int part) {
    // As in the result export, an unknown part number leaves a sheet with only its header row.
    const std::optional<Segment> segment = segmentOfNumber(part);
    exportSheet(pComp, path, u"Order", [&](ExportSheet& sheet, tsKda* pKda, tsTeilnehmer* pTene) {
        sheet.header({"COMPETITION", "COMPETITION_PART", "NAME1", "NATION1", "NAME2", "NATION2", "ORDER"});
        if (!segment) {
            return;
        }
        const std::string name = competitionName(pKda);
        // The part column names the segment by the result of that segment alone.
        const std::string partText = partName(pKda, resultTypeOfSegment(*segment));
        // One row is written per start position 1..positions. An empty position (skater 0 or less)
        // still gets its competition, part and ORDER cells, but no names.
        const int positions = startListLength(pComp, *segment);
        for (int q = 1; q <= positions; q++) {
            const auto row = static_cast<std::uint32_t>(q);
            sheet.text(row, 0, name);
            sheet.text(row, 1, partText);
            const int skater = skaterAtStartPosition(pComp, *segment, q);
            if (skater > 0) {
                writeNames(sheet, row, 2, pKda, pTene[skater - 1]);
            }
            sheet.integer(row, 6, q);
        }
    });
}

void ExportJuryAsXLS(_Competition* pComp, const char* path) {
    exportSheet(pComp, path, u"Order", [&](ExportSheet& sheet, tsKda* pKda, tsTeilnehmer*) {
        const bool international = isInternational(pKda);
        sheet.header({"COMPETITION", "COMPETITION_PART", "ROLE", "NO", "NAME", "NATION"});
        const std::string name = competitionName(pKda);
        const std::string panel = competitionReportTexts(pKda, 3, 0);
        // Writes one official's row. The nation is written only when the name is non-empty, so an
        // unnamed slot shows no stray nation.
        auto official = [&](std::uint32_t row, int roleId, const std::string& no, const tsOfficial& who) {
            sheet.text(row, 0, name);
            sheet.text(row, 1, panel);
            sheet.text(row, 2, reportText(roleId, international));
            sheet.text(row, 3, no);
            const bool named = who.Name[0] != '\0';
            sheet.text(row, 4, readField(who.Name));
            sheet.text(row, 5, named ? readField(who.Nation) : "");
        };
        // The referee goes in row 1 and the assistant in row 2, and judge j in row 2 + j. Example:
        // three judges fill rows 3, 4 and 5, with NO set to number(1) to number(3).
        official(1, 176, "", pKda->Referee);
        official(2, 177, "", pKda->AssistantReferee);
        for (int j = 1; j <= judgeCount(pKda); j++) {
            official(static_cast<std::uint32_t>(2 + j), 179, number(j), pKda->Judges[j - 1]);
        }
    });
}
