/*
 * Keeps the program-wide registers and a bounded queue of notification codes; each register and
 * the queue is reached through a function that returns one function-local static object. Every
 * register method takes one shared recursive mutex through RegistersLock, so a caller may hold a
 * RegistersLock around a clear followed by many adds or reads, and the inner calls lock again
 * without deadlock. Texts go in through storeText, which cuts them to the field, and come out
 * through copyOut, bounded by the caller's size. Getters skip null outs, and row getters skip
 * everything for an index outside 0..count-1. The queue guards its deque with its own plain mutex,
 * so codes move without waiting on the registers.
 */
#include "model/registers/registers.h"

#include <cstring>

#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

// The mutex is made on first use, so it is ready whenever a register's clear() first locks it. It
// is recursive because RegisterResult::setScores and setPlaces call findSkater under the lock, and
// because callers hold a RegistersLock around calls that lock again.
std::recursive_mutex& registersMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// At most maxChars characters of text (null: empty) into a field of N bytes, always terminated.
template <size_t N>
void storeText(char (&field)[N], const char* text, size_t maxChars = N - 1) {
    // The cap is the smaller of maxChars and the field's room for characters. For example, a
    // 70-character name with maxChars 64 in a 128-byte field keeps 64, and a 19-character nation
    // in a 12-byte field keeps 11. strnlen stops at limit, so a source is never read beyond that
    // many characters.
    const size_t limit = maxChars < N - 1 ? maxChars : N - 1;
    copyTerminated(field,
                   std::string_view(text != nullptr ? text : "", text != nullptr ? strnlen(text, limit) : 0));
}

// A field into a caller's buffer, bounded by its size; a null buffer gets nothing.
template <size_t N>
void copyOut(char* buffer, size_t size, const char (&field)[N]) {
    // Callers that want only some fields pass null here; size bounds the copy, so a 4-byte buffer
    // gets three characters and the terminator.
    if (buffer != nullptr) {
        copyTerminated(buffer, size, readField(field));
    }
}

template <typename T>
void setOut(T* out, T value) {
    if (out != nullptr) {
        *out = value;
    }
}

// Only odd juries of three to nine count; 0, 1, even sizes and anything above 9 give false.
bool isValidJury(int judges) {
    return judges == 3 || judges == 5 || judges == 7 || judges == 9;
}

void copyPlaces(int* to, const int* from) {
    if (to != nullptr && from != nullptr) {
        // Exactly REGISTER_JUDGES ints are copied, so both arrays must hold that many. A null on
        // either side copies nothing and leaves the destination as it was.
        std::memcpy(to, from, REGISTER_JUDGES * sizeof(int));
    }
}

void fillScores(RegisterScores& scores, int place, int tenths, int points, int sumA, int sumB,
                const char* text) {
    scores.place = place;
    scores.tenths = tenths;
    scores.points = points;
    scores.sumA = sumA;
    scores.sumB = sumB;
    storeText(scores.text, text);
}

// Both result registers use this. The judges-valid flag comes from the register's jury size passed
// in, not from anything stored in the scores.
void readScores(const RegisterScores& scores, int judges, int* pPlace, int* pTenths, int* pPoints, int* pSumA,
                int* pSumB, char* pszText, size_t textSize, bool* pJudgesValid) {
    setOut(pPlace, scores.place);
    setOut(pTenths, scores.tenths);
    setOut(pPoints, scores.points);
    setOut(pSumA, scores.sumA);
    setOut(pSumB, scores.sumB);
    copyOut(pszText, textSize, scores.text);
    setOut(pJudgesValid, isValidJury(judges));
}

}  // namespace

RegistersLock::RegistersLock() : guard_(registersMutex()) {}

// ---- RegisterSkatingOrder ---------------------------------------------------------------------------

RegisterSkatingOrder::RegisterSkatingOrder() {
    clear();
}

void RegisterSkatingOrder::clear() {
    RegistersLock lock;
    count_ = 0;
    // Zeroing the rows as well as the count leaves no text of an earlier part in unused rows.
    std::memset(rows_, 0, sizeof rows_);
}

void RegisterSkatingOrder::add(int skater, const char* name, const char* nation, int startPosition) {
    RegistersLock lock;
    // When the table is full the row is dropped silently and count_ stays at REGISTER_ROWS, so the
    // count never exceeds the array.
    if (count_ >= REGISTER_ROWS) {
        return;
    }
    // count_ is raised before the row is filled. Because the lock is held, no reader sees the
    // half-filled row.
    Row& row = rows_[count_++];
    row.skater = skater;
    storeText(row.name, name);
    storeText(row.nation, nation);
    row.startPosition = startPosition;
}

int RegisterSkatingOrder::getCount() const {
    RegistersLock lock;
    return count_;
}

void RegisterSkatingOrder::getEntry(int i, int* pSkater, char* pszName, size_t nameSize, char* pszNation,
                                    size_t nationSize, int* pStartPosition) const {
    RegistersLock lock;
    // An index outside 0..count-1 leaves every out untouched, so callers must preset the outs if
    // they need to detect this.
    if (i < 0 || i >= count_) {
        return;
    }
    const Row& row = rows_[i];
    setOut(pSkater, row.skater);
    copyOut(pszName, nameSize, row.name);
    copyOut(pszNation, nationSize, row.nation);
    setOut(pStartPosition, row.startPosition);
}

// ---- RegisterResult ---------------------------------------------------------------------------------

RegisterResult::RegisterResult() {
    clear();
}

void RegisterResult::clear() {
    RegistersLock lock;
    count_ = 0;
    // judges_ is reset too, so a refill must call setNumberOfJudges again before getScores reports
    // a valid jury.
    judges_ = 0;
    std::memset(static_cast<void*>(rows_), 0, sizeof rows_);
}

void RegisterResult::setNumberOfJudges(int count) {
    RegistersLock lock;
    judges_ = count;
}

int RegisterResult::getNumberOfJudges() const {
    RegistersLock lock;
    return judges_;
}

void RegisterResult::add(int skater, const char* name, const char* nation) {
    RegistersLock lock;
    if (count_ >= REGISTER_ROWS) {
        return;
    }
    Row& row = rows_[count_++];
    row.skater = skater;
    // Result rows keep at most REGISTER_RESULT_NAME_CHARS characters of the name even though the
    // field holds more; the nation is cut only by its field.
    storeText(row.name, name, REGISTER_RESULT_NAME_CHARS);
    storeText(row.nation, nation);
}

int RegisterResult::findSkater(int skater) const {
    RegistersLock lock;
    // The search is linear from the front, so with duplicate skater numbers the first row wins.
    for (int i = 0; i < count_ && i < REGISTER_ROWS; ++i) {
        if (rows_[i].skater == skater) {
            return i;
        }
    }
    // REGISTER_ROWS is never a valid row index, so callers compare against it to mean not found.
    return REGISTER_ROWS;
}

void RegisterResult::setScores(int skater, int place, int tenths, int points, int sumA, int sumB,
                               const char* text) {
    RegistersLock lock;
    // findSkater locks again on this thread, which the recursive mutex allows. A skater without a
    // row makes the call a no-op.
    const int i = findSkater(skater);
    if (i < REGISTER_ROWS) {
        fillScores(rows_[i].scores, place, tenths, points, sumA, sumB, text);
    }
}

void RegisterResult::setPlaces(int skater, const int* pPlaces) {
    RegistersLock lock;
    const int i = findSkater(skater);
    if (i < REGISTER_ROWS) {
        copyPlaces(rows_[i].places, pPlaces);
    }
}

int RegisterResult::getCount() const {
    RegistersLock lock;
    return count_;
}

void RegisterResult::getEntry(int i, int* pSkater, char* pszName, size_t nameSize, char* pszNation,
                              size_t nationSize) const {
    RegistersLock lock;
    if (i < 0 || i >= count_) {
        return;
    }
    setOut(pSkater, rows_[i].skater);
    copyOut(pszName, nameSize, rows_[i].name);
    copyOut(pszNation, nationSize, rows_[i].nation);
}

void RegisterResult::getScores(int i, int* pPlace, int* pTenths, int* pPoints, int* pSumA, int* pSumB,
                               char* pszText, size_t textSize, bool* pJudgesValid) const {
    RegistersLock lock;
    if (i < 0 || i >= count_) {
        return;
    }
    // judges_ is read under the same lock as the row, so the flag and the scores belong to one
    // refill.
    readScores(rows_[i].scores, judges_, pPlace, pTenths, pPoints, pSumA, pSumB, pszText, textSize,
               pJudgesValid);
}

void RegisterResult::getPlaces(int i, int* pPlaces) const {
    RegistersLock lock;
    if (i < 0 || i >= count_) {
        return;
    }
    copyPlaces(pPlaces, rows_[i].places);
}

// ---- RegisterResultSkater ---------------------------------------------------------------------------

RegisterResultSkater::RegisterResultSkater() : eventId_{} {
    clear();
}

void RegisterResultSkater::clear() {
    RegistersLock lock;
    judges_ = 0;
    skater_ = 0;
    std::memset(name_, 0, sizeof name_);
    std::memset(nation_, 0, sizeof nation_);
    std::memset(static_cast<void*>(&scores_), 0, sizeof scores_);
    std::memset(places_, 0, sizeof places_);
}

void RegisterResultSkater::setNumberOfJudges(int count) {
    RegistersLock lock;
    judges_ = count;
}

int RegisterResultSkater::getNumberOfJudges() const {
    RegistersLock lock;
    return judges_;
}

void RegisterResultSkater::setSkater(int skater, const char* name, const char* nation) {
    RegistersLock lock;
    skater_ = skater;
    storeText(name_, name);
    storeText(nation_, nation);
}

void RegisterResultSkater::setScores(int place, int tenths, int points, int sumA, int sumB,
                                     const char* text) {
    RegistersLock lock;
    fillScores(scores_, place, tenths, points, sumA, sumB, text);
}

void RegisterResultSkater::setPlaces(const int* pPlaces) {
    RegistersLock lock;
    copyPlaces(places_, pPlaces);
}

void RegisterResultSkater::setEventId(const char* pszEventId) {
    RegistersLock lock;
    storeText(eventId_, pszEventId);
}

void RegisterResultSkater::getSkater(int* pSkater, char* pszName, size_t nameSize, char* pszNation,
                                     size_t nationSize) const {
    RegistersLock lock;
    setOut(pSkater, skater_);
    copyOut(pszName, nameSize, name_);
    copyOut(pszNation, nationSize, nation_);
}

void RegisterResultSkater::getScores(int* pPlace, int* pTenths, int* pPoints, int* pSumA, int* pSumB,
                                     char* pszText, size_t textSize, bool* pJudgesValid) const {
    RegistersLock lock;
    readScores(scores_, judges_, pPlace, pTenths, pPoints, pSumA, pSumB, pszText, textSize, pJudgesValid);
}

void RegisterResultSkater::getPlaces(int* pPlaces) const {
    RegistersLock lock;
    copyPlaces(pPlaces, places_);
}

void RegisterResultSkater::getEventId(char* pszEventId, size_t size) const {
    RegistersLock lock;
    copyOut(pszEventId, size, eventId_);
}

// ---- RegisterSkater ---------------------------------------------------------------------------------

RegisterSkater::RegisterSkater() {
    clear();
}

void RegisterSkater::clear() {
    RegistersLock lock;
    skater_ = 0;
    std::memset(name_, 0, sizeof name_);
    std::memset(nation_, 0, sizeof nation_);
    startPosition_ = 0;
    // Unlike RegisterResultSkater, clearing this register also empties its event id.
    std::memset(eventId_, 0, sizeof eventId_);
}

void RegisterSkater::setSkater(int skater, const char* name, const char* nation, int startPosition) {
    RegistersLock lock;
    skater_ = skater;
    storeText(name_, name);
    storeText(nation_, nation);
    startPosition_ = startPosition;
}

void RegisterSkater::setEventId(const char* pszEventId) {
    RegistersLock lock;
    storeText(eventId_, pszEventId);
}

void RegisterSkater::getSkater(int* pSkater, char* pszName, size_t nameSize, char* pszNation,
                               size_t nationSize, int* pStartPosition) const {
    RegistersLock lock;
    setOut(pSkater, skater_);
    copyOut(pszName, nameSize, name_);
    copyOut(pszNation, nationSize, nation_);
    setOut(pStartPosition, startPosition_);
}

void RegisterSkater::getEventId(char* pszEventId, size_t size) const {
    RegistersLock lock;
    copyOut(pszEventId, size, eventId_);
}

// ---- _QueueDataInterface ----------------------------------------------------------------------------

void _QueueDataInterface::push(int code) {
    std::lock_guard<std::mutex> guard(mutex_);
    codes_.push_back(code);
    // The code is appended first and the oldest is trimmed afterwards, so the queue holds at most
    // kLimit codes. With kLimit 10000, the 10001st push drops the first code.
    if (codes_.size() > kLimit) {
        DebugPrintf("_QueueDataInterface::push: queue full, oldest notification %d dropped\n",
                    codes_.front());
        codes_.pop_front();
    }
}

void _QueueDataInterface::pushCurrentSkater() {
    push(NotifyCurrentSkater);
}

void _QueueDataInterface::pushIndividualResult() {
    push(NotifyIndividualResult);
}

bool _QueueDataInterface::isEmpty() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return codes_.empty();
}

int _QueueDataInterface::pop() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (codes_.empty()) {
        // 0 is not a NotifyCode, so callers can tell an empty queue from a real code.
        return 0;
    }
    const int code = codes_.front();
    codes_.pop_front();
    return code;
}

size_t _QueueDataInterface::size() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return codes_.size();
}

// ---- The single objects -----------------------------------------------------------------------------

RegisterSkatingOrder* getRegisterSkatingOrder() {
    // A function-local static is constructed once on first call, thread-safely since C++11, and
    // every caller gets the same object.
    static RegisterSkatingOrder reg;
    return &reg;
}

RegisterResult* getRegisterResult() {
    static RegisterResult reg;
    return &reg;
}

RegisterResultSkater* getRegisterResultSkater() {
    static RegisterResultSkater reg;
    return &reg;
}

RegisterSkater* getRegisterSkater() {
    static RegisterSkater reg;
    return &reg;
}

_QueueDataInterface* getQueueDataInterface() {
    static _QueueDataInterface queue;
    return &queue;
}
