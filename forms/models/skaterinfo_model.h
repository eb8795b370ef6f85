#pragma once
// The skater-information list: per competitor of the current competition its display name, nation
// and free information text (UTF-16), edited on the skater-information page and written back into
// the competitor records on Save. One list exists for the whole program (getSkaterInfoList).
//
// The records hold the text with CR LF line ends, at most 511 UTF-16 units; the page's editor works
// with LF alone. skaterInfoToEditor and skaterInfoFromEditor convert between the two.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "forms/models/competitionrecords.h"
#include "model/records/types.h"

class _Competition;

constexpr int kSkaterInfoMaxUnits = SKATER_INFO_LEN - 1;  // 511
constexpr size_t kSkaterInfoNameMax = 119;                // display name: line 0, " / ", line 1
constexpr size_t kSkaterInfoNationMax = 7;

struct tsSkaterInfoRow {
    byte changed = 0;
    std::string name;    // Windows-1252
    std::string nation;  // Windows-1252
    std::u16string info;
};

struct tsSkaterInfoList {
    int count = 0;
    std::array<tsSkaterInfoRow, TMaxTene> rows;
};

tsSkaterInfoList* getSkaterInfoList();
void resetSkaterInfo(tsSkaterInfoList* pList);
// Resets, then takes the competitors of the current competition (none without one).
void loadSkaterInfo(tsSkaterInfoList* pList);
// Writes each row's text into the competitor record of the same index and saves the competition (by
// save, else its own save) in one hold of its lock (storePageEdit), then lets it change again. Answers
// the driver's status. After a successful save the rows count as unchanged; after a failed one they
// stay changed, the competition keeps refusing changes and the texts in its records are as before, while
// marks a judging link stored meanwhile stay. Without a current competition nothing happens and the
// answer is ROLDRV_OK.
int saveSkaterInfo(tsSkaterInfoList* pList, const RecordsSave& save = {});
int getSkaterInfoCount(const tsSkaterInfoList* pList);
// Name and nation of row index; empty texts for an index outside 0..count-1.
void getSkaterInfoRow(const tsSkaterInfoList* pList, int index, std::string* pName, std::string* pNation);
// The row's text as the record holds it (CR LF line ends); empty outside 0..count-1.
std::u16string getSkaterInfoText(const tsSkaterInfoList* pList, int index);
// Stores the text (cut to 511 units, never inside a surrogate pair or a CR LF) into row index when it
// differs from the row's text; then the row counts as changed and the current competition refuses
// changes until saved or discarded. Does nothing outside 0..count-1.
void setSkaterInfoText(tsSkaterInfoList* pList, int index, std::u16string_view text);
bool isSkaterInfoChanged(const tsSkaterInfoList* pList);

// CR LF (and a lone CR) become LF.
std::u16string skaterInfoToEditor(std::u16string_view stored);
// LF becomes CR LF, then the text is cut to 511 units without splitting a character or a line end.
std::u16string skaterInfoFromEditor(std::u16string_view edited);
// The text cut to at most maxUnits units, never leaving half a surrogate pair or the CR of a CR LF.
std::u16string cutSkaterInfo(std::u16string_view text, size_t maxUnits = kSkaterInfoMaxUnits);

// Zero-fills a buffer (the ceremony list's copy uses it too).
void clearBuffer(char* buffer, size_t size);
