/*
 * Implements the competition's name accessors, file loading and saving, and its editing flags.
 * Most accessors build a GuardCheck, so the nineteen guard words are checked on entry and on exit.
 * The file operations first take the recursive lock through CriticalSection. load clears the
 * header and competitor records, reads them through the driver and sets loaded_; save and
 * saveResult refuse to write without it. Failed saves are kept for saveStatusText and reported to
 * any open SaveScope, and the displayed name is refreshed only once a save is on disk.
 */
#include "model/competition/competition.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/file/driver.h"
#include "model/file/filechange.h"
#include "platform/sys/debug.h"
#include "platform/sys/notifier.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

namespace {

// Checks the guards on entry and on exit of an accessor, however it ends.
class GuardCheck {
  public:
    // The entry check runs here and the exit label is kept for the destructor. That destructor
    // also runs when the accessor throws, as copyOrThrow does.
    GuardCheck(const _Competition* pComp, const char* enter, const char* leave)
        : pComp_(pComp), leave_(leave) {
        pComp_->checkGuard(enter);
    }
    GuardCheck(const _Competition* pComp, const char* label) : GuardCheck(pComp, label, label) {}
    ~GuardCheck() { pComp_->checkGuard(leave_); }
    // Copying is deleted so that each exit check runs exactly once.
    GuardCheck(const GuardCheck&) = delete;
    GuardCheck& operator=(const GuardCheck&) = delete;

  private:
    const _Competition* pComp_;
    // Only the pointer is kept; callers pass string literals, which outlive the object.
    const char* leave_;
};

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// Copies a held name into a caller's buffer, or throws the caller's text when it does not fit.
void copyOrThrow(const char* name, char* buffer, size_t size, const char* tooSmall) {
    // The name "abc" needs size 4 or more; with size 3 the call throws. What is thrown is a const
    // char*, not a std::exception.
    const size_t length = strnlen(name, _Competition::kNameSize);
    if (buffer == nullptr || length >= size) {
        throw tooSmall;
    }
    // length + 1 copies the terminator as well.
    std::memcpy(buffer, name, length + 1);
}

// The name converted to UTF-16 into a cleared buffer of sizeBytes bytes, always terminated.
void copyWide(const char* name, char16_t* buffer, size_t sizeBytes) {
    if (buffer == nullptr) {
        return;
    }
    // An odd byte count is rounded down: 9 bytes give 4 units, which hold 3 characters and a
    // terminator.
    const size_t units = sizeBytes / sizeof(char16_t);
    // Clearing the whole buffer first places the terminator after any shorter copy.
    std::memset(static_cast<void*>(buffer), 0, units * sizeof(char16_t));
    if (units == 0) {
        return;
    }
    const std::u16string wide = cp1252ToUtf16(std::string_view(name, strnlen(name, _Competition::kNameSize)));
    // At most units - 1 characters are copied, so the last unit always stays 0.
    const size_t n = wide.size() < units - 1 ? wide.size() : units - 1;
    wide.copy(buffer, n);
}

}  // namespace

// The competitor array holds TMaxTene value-initialised records. The table of contents comes from
// AllocToc, so it is released with FreeToc.
_Competition::_Competition()
    : pKDA_(new tsKda{}),
      pToc_(AllocToc()),
      pCompetitors_(new tsTeilnehmer[TMaxTene]{}),
      pResult_(new Erg{}),
      pTov_(new Tov{}),
      pFileInformation_(new toFileInformation) {}

_Competition::~_Competition() {
    // The guards are checked before anything is freed.
    checkGuard("~Competition");
    FreeToc(pToc_);
    delete pKDA_;
    delete[] pCompetitors_;
    delete pResult_;
    delete pTov_;
    delete pFileInformation_;
}

_Competition::CriticalSection::CriticalSection(_Competition* pComp) : pComp_(pComp) {
    assert(pComp_ != NULL);
    pComp_->enterCriticalSection();
}

_Competition::CriticalSection::~CriticalSection() {
    pComp_->leaveCriticalSection();
}

const int* _Competition::guardAt(int number) const {
    const int* const guards[kGuardCount] = {
        &guard1_,  &guard2_,  &guard3_,  &guard4_,  &guard5_,  &guard6_,  &guard7_,
        &guard8_,  &guard9_,  &guard10_, &guard11_, &guard12_, &guard13_, &guard14_,
        &guard15_, &guard16_, &guard17_, &guard18_, &guard19_,
    };
    // number is 1-based: 1 gives guard1_. It must lie in 1..kGuardCount.
    return guards[number - 1];
}

int* _Competition::guardAt(int number) {
    // Casting away const is sound here because this object is non-const.
    return const_cast<int*>(static_cast<const _Competition*>(this)->guardAt(number));
}

void _Competition::checkGuard(const char* label) const {
    for (int number = 1; number <= kGuardCount; ++number) {
        // Zero guards are skipped. Each non-zero guard raises its own box, so two overwritten
        // words give two boxes.
        if (*guardAt(number) == 0) {
            continue;
        }
        char text[1200];
        // Only guards 1 to 5 name the label. snprintf cuts a long label to fit the 1200-byte text.
        if (number <= 5) {
            std::snprintf(text, sizeof text, "_Competition::checkGuard in %s fails on guard %d",
                          label != nullptr ? label : "", number);
        } else {
            std::snprintf(text, sizeof text, "_Competition::checkGuard fails on guard %d", number);
        }
        Notify("Information", text, MsgButtons::Ok);
    }
}

// ---- Names and records ----------------------------------------------------------------------------

void _Competition::setCompFileName(const char* pszCompFileName) {
    GuardCheck guard(this, "setCompFileName");
    assert(pszCompFileName != NULL);
    const size_t length = std::strlen(pszCompFileName);
    // A name of 1023 characters fits with its terminator; 1024 throws before anything changes.
    if (length >= kNameSize) {
        throw std::invalid_argument("_Competition::setCompFileName: file name too long");
    }
    std::memcpy(compFileName_, pszCompFileName, length + 1);
    pFileInformation_->SetFile(compFileName_);
    // The last '/' is used, so "/a/b/DATA001B.ROL" logs to "/a/b/roller.tlg". A name without '/'
    // keeps the old time-log name.
    const char* slash = std::strrchr(compFileName_, '/');
    if (slash != nullptr) {
        const std::string logName =
            std::string(compFileName_, static_cast<size_t>(slash + 1 - compFileName_)) + "roller.tlg";
        DebugPrintf("SetTimeLogFilename %s\n", logName.c_str());
        setTimeLogFilename(logName.c_str());
    }
}

void _Competition::getCompFileName(char* pszFileName, size_t size) const {
    GuardCheck guard(this, "getCompFileName");
    copyOrThrow(compFileName_, pszFileName, size, "_Competition::getCompFileName: ");
}

void _Competition::getCompFileName(char16_t* pwszFileName, size_t sizeBytes) const {
    GuardCheck guard(this, "getCompFileName");
    copyWide(compFileName_, pwszFileName, sizeBytes);
}

void _Competition::getCompName(char* pszCompName, size_t size) const {
    // The exit label differs from the entry label, so a box shows which end found the overwrite.
    GuardCheck guard(this, "getCompName", "getCompName (2)");
    copyOrThrow(compName_, pszCompName, size, "_Competition::getCompName: ");
}

void _Competition::getCompName(char16_t* pwszCompName, size_t sizeBytes) const {
    GuardCheck guard(this, "getCompName");
    copyWide(compName_, pwszCompName, sizeBytes);
}

void _Competition::getTimeLogFilename(char* pszFileName, size_t size) const {
    GuardCheck guard(this, "getTimeLogFilename");
    const size_t length = strnlen(timeLogFileName_, kNameSize);
    // Unlike getCompFileName, a buffer that is too small is left untouched and nothing is thrown.
    if (pszFileName != nullptr && length < size) {
        std::memcpy(pszFileName, timeLogFileName_, length + 1);
    }
}

void _Competition::setTimeLogFilename(const char* szTimeLogFileName) {
    GuardCheck guard(this, "setTimeLogFilename");
    assert(szTimeLogFileName != NULL);
    if (!copyTerminated(timeLogFileName_, szTimeLogFileName)) {
        timeLogFileName_[0] = '\0';
    }
}

void _Competition::getKDA(tsKda** ppKDA) {
    GuardCheck guard(this, "getKDA");
    // The pointer stays owned by the competition; callers edit the header in place through it.
    assert(ppKDA != NULL);
    *ppKDA = pKDA_;
}

void _Competition::getCompetitorList(tsTeilnehmer** ppCompetitorList) {
    GuardCheck guard(this, "getCompetitorList");
    assert(ppCompetitorList != NULL);
    *ppCompetitorList = pCompetitors_;
}

// ---- File -------------------------------------------------------------------------------------------

void _Competition::storeCompName() {
    // Written only when it changes: the window reads the name without the lock, and the saves of a judging
    // server's marks never rename the competition.
    const std::string name = readField(pKDA_->CompetitionName);
    if (name != std::string_view(compName_, strnlen(compName_, kNameSize))) {
        copyTerminated(compName_, name);
    }
}

int _Competition::load() {
    // The lock is taken before the guard, so the exit check runs while the lock is still held.
    CriticalSection lock(this);
    GuardCheck guard(this, "load");
    *pKDA_ = tsKda{};
    std::fill(pCompetitors_, pCompetitors_ + TMaxTene, tsTeilnehmer{});
    const int rc = LoadCompetition(pFileInformation_, pToc_, pKDA_, pCompetitors_);
    // A failed load after a successful one sets loaded_ back to false, which blocks further saves.
    loaded_ = rc == ROLDRV_OK;
    // The name is refreshed even after a failure, taken from the cleared or partly read header.
    storeCompName();
    DebugPrintf("_Competition::load: [rc=%d] LoadCompetition %d %s\n", rc, rc, compName_);
    return rc;
}

int _Competition::save() {
    CriticalSection lock(this);
    GuardCheck guard(this, "_Competition::save: Enter", "_Competition::save: Leave");
    if (!loaded_) {
        if (saveScope_ != nullptr) {
            saveScope_->fail(ROLDRV_BAD_FORMAT);
        }
        // The table of contents left by a failed load does not describe the file: writing through
        // it would damage what is there.
        noteSaveStatus(ROLDRV_BAD_FORMAT, "");
        DebugPrintf("_Competition::save: refused, the file was not loaded %s\n", compFileName_);
        NotifyUtf8("Error",
                   std::string("Can't save this competition, its file could not be loaded: ") + compFileName_,
                   MsgButtons::Ok);
        return ROLDRV_BAD_FORMAT;
    }
    const int rc = SaveCompetition(pFileInformation_, pToc_, pKDA_, pCompetitors_);
    // The reason is taken right after the driver call so it belongs to this save.
    noteSaveStatus(rc, DriverFailureReason());
    if (saveScope_ != nullptr && rc != ROLDRV_OK) {
        saveScope_->fail(rc);
    }
    // The name the lists, the window and the event map show is the one the file holds: inside a scope
    // the save is only gathered, so the name is taken once the scope's saves are on disk, and a save
    // that fails leaves the saved name.
    if (rc == ROLDRV_OK) {
        afterCommit([this] { storeCompName(); });
    }
    DebugPrintf("_Competition::save: [rc=%d] SaveCompetition %d %s\n", rc, rc, compName_);
    return rc;
}

void _Competition::loadResult(int iResultType, Erg* pResult, Tov* pTov) {
    CriticalSection lock(this);
    GuardCheck guard(this, "loadResult");
    // Cleared first: a file that cannot be opened must not leave the caller an older result.
    if (pResult != nullptr) {
        *pResult = Erg{};
    }
    if (pTov != nullptr) {
        std::memset(static_cast<void*>(pTov), 0, sizeof *pTov);
    }
    // The status is only traced; a caller sees a failure only as the cleared records.
    const int rc = LoadResultBlock(pFileInformation_, pToc_, iResultType, pResult, pTov);
    DebugPrintf("_Competition::loadResult: %d [rc=%d]\n", iResultType, rc);
}

int _Competition::saveResult(int iResultType, const Erg* pResult, const Tov* pTov) {
    CriticalSection lock(this);
    GuardCheck guard(this, "saveResult");
    // Without a successful load the file is not touched, and the status is ROLDRV_BAD_FORMAT.
    const int rc = loaded_ ? SaveResultBlock(pFileInformation_, pToc_, iResultType, pResult, pTov)
                           : static_cast<int>(ROLDRV_BAD_FORMAT);
    // No driver reason is recorded in that case, so saveStatusText shows the number alone.
    noteSaveStatus(rc, loaded_ ? DriverFailureReason() : std::string());
    if (saveScope_ != nullptr && rc != ROLDRV_OK) {
        saveScope_->fail(rc);
    }
    DebugPrintf("_Competition::saveResult: %d [rc=%d]\n", iResultType, rc);
    return rc;
}

void _Competition::noteSaveStatus(int status, const std::string& reason) {
    // A success keeps the last failure, so the text for an earlier status stays available.
    if (status != ROLDRV_OK) {
        failedSaveStatus_ = status;
        failedSaveReason_ = reason;
    }
}

std::string _Competition::saveStatusText(int status) {
    CriticalSection lock(this);
    std::string text = std::to_string(status);
    // After a failed save with status 4 and reason "No space left on device", status 4 gives "4:
    // No space left on device" and status 2 gives "2".
    if (status == failedSaveStatus_ && !failedSaveReason_.empty()) {
        text += ": " + failedSaveReason_;
    }
    return text;
}

// ---- Editing state --------------------------------------------------------------------------------

byte _Competition::queryAllowChange() const {
    // Here the guards are checked only on entry; setAllowChange checks them after it stores the
    // flag.
    checkGuard("queryAllowChange");
    DebugPrintf("_Competition::queryAllowChange: %s\n", trueFalse(allowChange_ != 0));
    return allowChange_;
}

void _Competition::setAllowChange(byte bAllowChange) {
    allowChange_ = bAllowChange;
    DebugPrintf("_Competition::setAllowChange: %s\n", trueFalse(allowChange_ != 0));
    checkGuard("setAllowChange");
}

void _Competition::getCurrentForm(int* pId) const {
    if (pId != nullptr) {
        *pId = currentForm_;
    }
}

void _Competition::setRemoteSkater(int iSkater) {
    DebugPrintf("_Competition::setRemoteSkater: iSkater %d\n", iSkater);
    remoteSkater_ = iSkater;
}

bool _Competition::haveRemoteSkater(int* piSkater) const {
    // remoteSkater_ is read once, so the traced value and the returned value agree even while
    // another thread sets it.
    const int skater = remoteSkater_;
    DebugPrintf("_Competition::haveRemoteSkater: %d %s\n", skater, trueFalse(skater > 0));
    if (piSkater != nullptr) {
        *piSkater = skater;
    }
    // 0 and negative numbers both mean no remote skater.
    return skater > 0;
}

// ---- New files --------------------------------------------------------------------------------------

bool createCompetitionFile(const char* pszFileName, const char* pszChampionship, const char* pszVenue,
                           const char* pszDate, const char* pszCompetitionName, int fileNumber, int kind,
                           int calcMethod) {
    assert(pszFileName != NULL);
    // Null texts become empty views, so the driver never receives a null pointer.
    auto text = [](const char* psz) { return std::string_view(psz != nullptr ? psz : ""); };
    // Every driver status other than ROLDRV_OK becomes false.
    return CreateCompetition(pszFileName, text(pszChampionship), text(pszVenue), text(pszDate),
                             text(pszCompetitionName), fileNumber, kind, calcMethod) == ROLDRV_OK;
}
