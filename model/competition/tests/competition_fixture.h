#pragma once
// Helpers of the competition, championship and time-log tests: a temporary folder that is
// removed again, competitions set up in memory or in a real file, and the probe of a competition's
// lock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/records/tests/records_fixture.h"
#include "platform/sys/testing/lockprobe.h"
#include "platform/sys/tests/tempfolder.h"

// True when another thread can take the competition's lock now; a lock left taken answers false at
// once.
inline bool lockIsFree(_Competition& comp) {
    struct Lock {
        _Competition& comp;
        bool try_lock() { return comp.tryEnterCriticalSection(); }
        void unlock() { comp.leaveCriticalSection(); }
    } lock{comp};
    return FreeForAnotherThread(lock);
}

inline tsKda* kdaOf(_Competition& comp) {
    tsKda* pKda = nullptr;
    comp.getKDA(&pKda);
    return pKda;
}

// The header as a fresh load of the competition file at path holds it.
inline tsKda kdaInFile(const std::string& path) {
    _Competition file;
    file.setCompFileName(path.c_str());
    EXPECT_EQ(file.load(), ROLDRV_OK);
    return *kdaOf(file);
}

inline tsTeilnehmer* competitorsOf(_Competition& comp) {
    tsTeilnehmer* pTene = nullptr;
    comp.getCompetitorList(&pTene);
    return pTene;
}
