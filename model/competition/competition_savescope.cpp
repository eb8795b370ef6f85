// Saves of one competition gathered into one replacement of its file, with the records in memory put
// back when the file could not take them.
#include <cstring>
#include <memory>
#include <utility>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/sys/debug.h"

// The records a failed scope puts back.
struct _Competition::SaveScope::Records {
    explicit Records(const _Competition& comp)
        : kda(*comp.pKDA_),
          competitors(new tsTeilnehmer[TMaxTene]),
          result(*comp.pResult_),
          tov(new Tov(*comp.pTov_)) {
        std::copy(comp.pCompetitors_, comp.pCompetitors_ + TMaxTene, competitors.get());
    }
    void putBack(_Competition& comp) const {
        *comp.pKDA_ = kda;
        std::copy(competitors.get(), competitors.get() + TMaxTene, comp.pCompetitors_);
        *comp.pResult_ = result;
        *comp.pTov_ = *tov;
    }

    tsKda kda;
    std::unique_ptr<tsTeilnehmer[]> competitors;
    Erg result;
    std::unique_ptr<Tov> tov;
};

_Competition::SaveScope::SaveScope(_Competition* pComp)
    : pComp_(pComp), lock_(pComp), outer_(pComp->saveScope_) {
    if (outer_ != nullptr) {
        return;
    }
    before_ = std::make_unique<Records>(*pComp_);
    file_ = std::make_unique<FileReplacement>(pComp_->pFileInformation_, pComp_->pToc_);
    pComp_->saveScope_ = this;
}

_Competition::SaveScope::~SaveScope() {
    if (outer_ != nullptr) {
        return;
    }
    if (!done_) {
        restore();
    }
    file_.reset();  // without a commit the TOC goes back as well
    pComp_->saveScope_ = nullptr;
}

void _Competition::SaveScope::fail(int status) {
    if (status_ == ROLDRV_OK) {
        status_ = status;
    }
}

void _Competition::SaveScope::restore() {
    before_->putBack(*pComp_);
    afterCommit_.clear();
    done_ = true;
}

int _Competition::SaveScope::commit() {
    if (outer_ != nullptr) {
        return outer_->status_;
    }
    if (done_) {
        return status_;
    }
    // A save inside that failed already leaves the file alone (and has told its reason).
    if (status_ == ROLDRV_OK) {
        fail(file_->commit());
        pComp_->noteSaveStatus(status_, DriverFailureReason());
    }
    if (status_ != ROLDRV_OK) {
        DebugPrintf("_Competition::SaveScope: nothing saved, the records go back [rc=%d]\n", status_);
        restore();
        return status_;
    }
    done_ = true;
    std::vector<std::function<void()>> after = std::move(afterCommit_);
    for (const auto& what : after) {
        what();
    }
    return ROLDRV_OK;
}

void _Competition::afterCommit(std::function<void()> what) {
    if (saveScope_ != nullptr) {
        saveScope_->afterCommit_.push_back(std::move(what));
    } else {
        what();
    }
}

int _Competition::saveEdit(const std::function<int()>& edit) {
    SaveScope scope(this);
    const int status = edit();
    if (status != ROLDRV_OK) {
        saveScope_->fail(status);
    }
    return scope.commit();
}
