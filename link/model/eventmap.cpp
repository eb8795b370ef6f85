/*
 * Keeps the program-wide list of event records under a recursive lock and ties it to the
 * championship folder's map file, which it finds, reads, writes and rebuilds from the competition
 * files. Readers such as writeRmteCntrlFile and queryActiveEvent copy the list under the lock and
 * then work on the copy without it; the folder is copied the same way before any file-system work.
 * PrepareEventMap must set the folder first, because every file path is built from it.
 * activateEvents and clrCompetitionByControllerNo bind and unbind records to a controller in
 * place, under the lock.
 */
#include "link/model/eventmap.h"

#include <strings.h>

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "clubabbrev/abbrevtable.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/save/filereplace.h"
#include "platform/sys/debug.h"
#include "platform/text/codepage.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// An empty folder stays empty, so the map path becomes the bare file name, taken relative to the
// working folder; "champ" becomes "champ/".
std::string asFolder(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The name under which the folder holds the map: an exact name wins, else the first name in byte
// order that differs only in letter case, else the plain name.
std::string mapFileName(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string name = ModelRemoteMgmr::kFileName;
    std::error_code error;
    // A file-system error here is not reported; it only sends the search on to the folder listing.
    if (fs::is_regular_file(asFolder(folder) + name, error)) {
        return name;
    }
    std::string best;
    // An empty folder is listed as "."; the loop stops at the first error and keeps the best name
    // found so far.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string listed = it->path().filename().string();
        // Choosing the smallest name in byte order makes the choice independent of listing order:
        // with "REMCTRL.XML" and "Remctrl.xml" both present, 'E' (0x45) sorts before 'e' (0x65),
        // so "REMCTRL.XML" wins.
        if (strcasecmp(listed.c_str(), name.c_str()) == 0 && it->is_regular_file(error) &&
            (best.empty() || listed < best)) {
            best = listed;
        }
    }
    // With no match the plain name is answered even though no such file exists, so a later write
    // creates it under that name.
    return best.empty() ? name : best;
}

// One text of a record as the file holds it: UTF-8 with the XML escapes, never cut (a character
// takes at most six bytes, as "&quot;"). Tab, line feed and carriage return go as references: a
// reader turns a literal CR into LF, and a name that comes back changed binds no event any more.
std::string xmlText(const std::u16string& text) {
    // One terminator byte is added to the per-unit room; the length is then cut back to the first
    // NUL that EncodeXmlText leaves.
    std::string buffer(text.size() * 6 + 1, '\0');
    EncodeXmlText(text.c_str(), buffer.data(), buffer.size());
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    std::string out;
    for (const char c : buffer) {  // a byte below 0x80 is always a character of its own in UTF-8
        switch (c) {
            case '\t':
                out += "&#x9;";
                break;
            case '\n':
                out += "&#xA;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// Writes one indented element line ending in CR LF; the value goes in as given, so texts must come
// through xmlText first, while numbers and true/false need no escaping.
void element(std::string& out, const char* name, const std::string& value) {
    out += "    <";
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += ">\r\n";
}

}  // namespace

// ---- The manager ------------------------------------------------------------------------------------

ModelRemoteMgmr::ModelRemoteMgmr(const ModelRemoteMgmr& other) {
    // Only the other manager's lock is taken; this object's own mutex is new. Copying the vector
    // of shared pointers leaves both managers sharing the same records, so a binding made through
    // one shows in the other.
    Lock lock(other.mutex_);
    vEventRec_ = other.vEventRec_;
    haveMapping_ = other.haveMapping_;
    directory_ = other.directory_;
}

void ModelRemoteMgmr::setDirectory(const std::string& folder) {
    Lock lock(mutex_);
    directory_ = folder;
}

bool ModelRemoteMgmr::isSameDirectory(const char* folder) const {
    Lock lock(mutex_);
    // The null check comes first, so strcasecmp never sees a null pointer.
    return folder != nullptr && strcasecmp(folder, directory_.c_str()) == 0;
}

std::string ModelRemoteMgmr::getRmteCntrlFilePath() const {
    std::string folder;
    {
        // The lock is released before mapFileName lists the folder, so no worker waits on
        // file-system access.
        Lock lock(mutex_);
        folder = directory_;
    }
    return asFolder(folder) + mapFileName(folder);
}

bool ModelRemoteMgmr::existsRmteCntrlFile() const {
    std::error_code error;
    // The error_code form answers false on a file-system error instead of throwing.
    return std::filesystem::exists(getRmteCntrlFilePath(), error);
}

bool ModelRemoteMgmr::readRmteCntrlFile(std::string* errorText) {
    const bool read = LoadEventMapFile(getRmteCntrlFilePath(), *this, errorText);
    // The flag only says that a read was tried; whether the file was taken shows in the return
    // value alone.
    setHaveMapping(true);
    return read;
}

bool ModelRemoteMgmr::writeRmteCntrlFile() const {
    std::vector<std::shared_ptr<cEventRec>> events;
    {
        Lock lock(mutex_);
        // Formatting and writing use the copy without the lock; the records themselves are shared,
        // not duplicated.
        events = vEventRec_;
    }
    if (events.empty()) {
        return false;
    }
    const std::string bytes = FormatEventMapFile(events);
    try {
        // Any exception from the write is logged and turned into false, so no exception leaves
        // this method.
        WriteFileReplacing(getRmteCntrlFilePath(),
                           std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        DebugPrintf("ModelRemoteMgmr::writeRmteCntrlFile: %s\n", e.what());
        return false;
    }
    return true;
}

void ModelRemoteMgmr::createCompetitionMapping() {
    std::string folder;
    {
        Lock lock(mutex_);
        folder = directory_;
    }
    std::vector<sRolFileSearchRec> files;
    // Each entry found is loaded below into its own competition object, in the order
    // scanCompetitionFolder lists them.
    scanCompetitionFolder(folder.c_str(), &files);
    std::vector<std::shared_ptr<cEventRec>> events;
    for (const sRolFileSearchRec& file : files) {
        // A fresh object per file: nothing of one file can stay behind for the next.
        _Competition scratch;
        scratch.setCompFileName(file.szFullPath);
        DebugPrintf("ModelRemoteMgmr::createCompetitionMapping: %s\n", file.szFullPath);
        DebugPrintf("ModelRemoteMgmr::createCompetitionMapping: %s\n", file.szFileName);
        scratch.load();
        // The file name without its folder is passed so that the stored data-file text matches the
        // last path part that activateEvents compares against.
        buildCompetitionEvents(&scratch, file.szFileName, events);
    }
    // The new list replaces the old one only after every file has been built, so readers see
    // either the old list or the whole new one.
    replaceEventRecs(std::move(events));
    DebugPrintf("ModelRemoteMgmr::createCompetitionMapping: start writing XML file\n");
    writeRmteCntrlFile();
    setHaveMapping(true);
}

void ModelRemoteMgmr::setHaveMapping(bool value) {
    Lock lock(mutex_);
    haveMapping_ = value;
}

bool ModelRemoteMgmr::haveMapping() const {
    Lock lock(mutex_);
    return haveMapping_;
}

int ModelRemoteMgmr::getEventCount() const {
    Lock lock(mutex_);
    return static_cast<int>(vEventRec_.size());
}

cEventRec* ModelRemoteMgmr::getEventRec(int index) const {
    Lock lock(mutex_);
    // The raw pointer is owned by the list and stays valid only while that record is held there or
    // by a worker's copy.
    assert(index >= 0 && static_cast<size_t>(index) < vEventRec_.size() && "i < vEventRec.size()");
    return vEventRec_[static_cast<size_t>(index)].get();
}

std::shared_ptr<cEventRec> ModelRemoteMgmr::getEvent(int n) const {
    Lock lock(mutex_);
    // Event numbers start at 1: with three events, n = 1 answers index 0, while n = 0 or n = 4
    // answers null.
    if (n < 1 || static_cast<size_t>(n) > vEventRec_.size()) {
        return nullptr;
    }
    return vEventRec_[static_cast<size_t>(n - 1)];
}

void ModelRemoteMgmr::addEventRec(std::shared_ptr<cEventRec> rec) {
    Lock lock(mutex_);
    vEventRec_.push_back(std::move(rec));
}

void ModelRemoteMgmr::clearEventRecs() {
    Lock lock(mutex_);
    vEventRec_.clear();
}

void ModelRemoteMgmr::replaceEventRecs(std::vector<std::shared_ptr<cEventRec>> recs) {
    Lock lock(mutex_);
    vEventRec_ = std::move(recs);
}

int ModelRemoteMgmr::activateEvents(int listId, int controllerNo) {
    _Competition* competition = nullptr;
    getChampionship()->getCompetitionByListId(&competition, listId);
    if (competition == nullptr) {
        DebugPrintf("ModelRemoteMgmr::activateEvents: no competition with list id %d\n", listId);
        return 0;
    }
    DebugPrintf("ModelRemoteMgmr::activateEvents: started\n");
    char path[_Competition::kNameSize] = {};
    competition->getCompFileName(path, sizeof path);
    const std::string fullPath(path);
    // Only the part after the last '/' is kept: "/data/cup.rol" gives "cup.rol", and a path
    // without '/' is used whole.
    const size_t slash = fullPath.rfind('/');
    const std::string fileName = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // The map's texts are compared as its file holds them, so that an event read back after a
    // restart binds as it did when the map was built.
    const std::u16string fileName16 = XmlStorableText(cp1252ToUtf16(fileName));
    char name[_Competition::kNameSize] = {};
    competition->getCompName(name, sizeof name);
    const std::u16string name16 = XmlStorableText(cp1252ToUtf16(name));

    // The lock is taken only after both comparison texts are built, and it is held while the
    // records are rebound.
    Lock lock(mutex_);
    int count = 0;
    for (const auto& rec : vEventRec_) {
        std::u16string eventName;
        rec->getCompetitionName(&eventName);
        DebugPrintf("ModelRemoteMgmr::activateEvents check [%s] %s\n", fileName.c_str(),
                    utf16ToUtf8(eventName).c_str());
        // A record binds only when both its competition name and its data file match; the name is
        // checked first.
        if (XmlStorableText(eventName) != name16) {
            continue;
        }
        std::u16string eventFile;
        rec->getCompetitionDataFile(&eventFile);
        if (XmlStorableText(eventFile) != fileName16) {
            continue;
        }
        // The record is rebound whatever controller held it before; count answers how many records
        // matched.
        rec->setCompetitionListId(listId);
        rec->setControllerNo(controllerNo);
        ++count;
        DebugPrintf("ModelRemoteMgmr::activateEvents activate [%s] %s\n", fileName.c_str(), name);
    }
    DebugPrintf("ModelRemoteMgmr::activateEvents: ended\n");
    return count;
}

void ModelRemoteMgmr::clrCompetitionByControllerNo(int controllerNo) {
    Lock lock(mutex_);
    DebugPrintf("ModelRemoteMgmr::clrCompetitionByControllerNo: started iControllerNo %d\n", controllerNo);
    for (size_t i = 0; i < vEventRec_.size(); ++i) {
        DebugPrintf("ModelRemoteMgmr::clrCompetitionByControllerNo: check\n");
        int bound = 0;
        vEventRec_[i]->getControllerNo(&bound);
        // Called with 0, this matches every unbound record and sets it to 0 again, leaving it as
        // it was.
        if (bound == controllerNo) {
            DebugPrintf("ModelRemoteMgmr::clrCompetitionByControllerNo: cleared index %d\n",
                        static_cast<int>(i));
            vEventRec_[i]->setCompetitionListId(0);
            vEventRec_[i]->setControllerNo(0);
        }
    }
    DebugPrintf("ModelRemoteMgmr::clrCompetitionByControllerNo: ended\n");
}

int ModelRemoteMgmr::queryActiveEvent(_Competition** competition, int controllerNo) const {
    DebugPrintf("ModelRemoteMgmr::queryActiveEvent: started\n");
    std::vector<std::shared_ptr<cEventRec>> events;
    {
        Lock lock(mutex_);
        events = vEventRec_;
    }
    int count = 0;
    bool shared = true;
    _Competition* first = nullptr;
    for (const auto& rec : events) {
        int bound = 0;
        rec->getControllerNo(&bound);
        if (bound != controllerNo) {
            continue;
        }
        _Competition* found = nullptr;
        rec->getCompetition(&found);
        // shared stays true only while every bound record names the same competition as the first:
        // competitions A, A give count 2 and *competition A; A, B give count 2 and null.
        if (count > 0 && found != first) {
            shared = false;
        }
        first = count == 0 ? found : first;
        ++count;
    }
    if (competition != nullptr) {
        *competition = count > 0 && shared ? first : nullptr;
    }
    DebugPrintf("ModelRemoteMgmr::queryActiveEvent: ended\n");
    return count;
}

ModelRemoteMgmr* getModelRemoteMgmr() {
    // A function-local static is built on the first call, with thread-safe start-up under C++11,
    // and lives until the program ends.
    static ModelRemoteMgmr manager;
    return &manager;
}

bool PrepareEventMap(ModelRemoteMgmr& manager, const std::string& folder, std::string* errorText) {
    // The folder must be set before the existence check, because the map path is derived from it.
    manager.setDirectory(folder);
    if (manager.existsRmteCntrlFile()) {
        return manager.readRmteCntrlFile(errorText);
    }
    manager.createCompetitionMapping();
    manager.writeRmteCntrlFile();
    return true;
}

// ---- The file ---------------------------------------------------------------------------------------

std::string FormatEventMapFile(const std::vector<std::shared_ptr<cEventRec>>& events) {
    // The declaration names UTF-8, which xmlText produces; every line ends in CR LF.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<events>\r\n";
    for (const auto& rec : events) {
        std::u16string text;
        int number = 0;
        bool flag = false;
        // Each record becomes one entity of twelve elements in a fixed order: texts escaped,
        // numbers in decimal, and flags as "true" or "false".
        out += "  <entity>\r\n";
        rec->getDisplayName(&text);
        element(out, "display-name", xmlText(text));
        rec->getCompetitionName(&text);
        element(out, "competition-name", xmlText(text));
        rec->getCompetitionDataFile(&text);
        element(out, "competition-data-file", xmlText(text));
        rec->getNumberOfSkaters(&number);
        element(out, "number-of-skaters", std::to_string(number));
        rec->getNameFirstItem(&text);
        element(out, "name-first-item", xmlText(text));
        rec->getNumberOfItems(&number);
        element(out, "number-of-items", std::to_string(number));
        rec->getNumberOfMarks(&number);
        element(out, "number-of-marks", std::to_string(number));
        rec->getNumberOfJudges(&number);
        element(out, "number-of-judges", std::to_string(number));
        rec->getSupportMarkInputAndOrder(&flag);
        element(out, "support-mark-input-and-order", flag ? "true" : "false");
        rec->getSupportResult(&flag);
        element(out, "support-result", flag ? "true" : "false");
        rec->getIndexEvent(&number);
        element(out, "index-event", std::to_string(number));
        rec->getIndexResult(&number);
        element(out, "index-result", std::to_string(number));
        out += "  </entity>\r\n";
    }
    out += "</events>\r\n";
    return out;
}
