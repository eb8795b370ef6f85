#pragma once
// Test support: holds a save at one of its steps (see savesteps.h) until the test lets it go on, so
// that the test can look at the folder meanwhile; or ends the saving process there, as a power cut
// or a kill would. The save runs in a child (AnswerAsUser), which inherits the pipes.
#include <poll.h>
#include <unistd.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <thread>

#include "platform/save/savesteps.h"
#include "platform/sys/testing/asuser.h"

namespace savepause {

inline SaveStep gStep = SaveStep::NewCopyWritten;
inline int gReached[2] = {-1, -1};
inline int gGoOn[2] = {-1, -1};

inline void holdAtStep(SaveStep step) {
    if (step == gStep) {
        char signal = 1;
        (void)::write(gReached[1], &signal, 1);
        (void)::read(gGoOn[0], &signal, 1);
    }
}

inline void endAtStep(SaveStep step) {
    if (step == gStep) {
        ::_exit(0);
    }
}

// Told (a byte on the pipe, and the load or save goes on) when a load or a save waits for the file's
// lock, or when a save has named its journal.
inline int gWaitsOrCommits[2] = {-1, -1};

inline void tellWhenWaitingOrCommitted(SaveStep step) {
    if (step == SaveStep::LockBusy || step == SaveStep::JournalNamed) {
        char signal = 1;
        (void)::write(gWaitsOrCommits[1], &signal, 1);
    }
}

// Whether a byte comes on the pipe within the deadline.
inline bool toldWithin(int fd, int deadlineMs = 20000) {
    struct pollfd told = {fd, POLLIN, 0};
    char signal = 0;
    return ::poll(&told, 1, deadlineMs) == 1 && ::read(fd, &signal, 1) == 1;
}

// Once the save has named its journal, no file may grow past gCommittedLimit bytes: the copy into the
// file fails after the save was made, as a failing disk would fail it.
inline rlim_t gCommittedLimit = 0;

inline void failTheCopyAfterTheCommit(SaveStep step) {
    if (step == SaveStep::JournalNamed) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {gCommittedLimit, gCommittedLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
}

}  // namespace savepause

// The answer of save() run as saver (with groups) in a child whose save ends at step: what the save
// wrote so far stays as it was.
inline std::string SaveEndingAt(SaveStep step, uid_t saver, const std::vector<gid_t>& groups,
                                const std::function<std::string()>& save) {
    savepause::gStep = step;
    return AnswerAsUser(saver, groups, [&] {
        SetSaveStepHook(savepause::endAtStep);
        return save();
    });
}

// Runs save() as saver (with groups) in a child, and look() in this process while the save is held
// at step. Returns what look() answered, or why it could not be asked; saveAnswer gets the save's.
inline std::string LookWhileHeldAt(SaveStep step, uid_t saver, const std::vector<gid_t>& groups,
                                   const std::function<std::string()>& save,
                                   const std::function<std::string()>& look, std::string& saveAnswer) {
    savepause::gStep = step;
    if (::pipe(savepause::gReached) != 0 || ::pipe(savepause::gGoOn) != 0) {
        return "(no pipes)";
    }
    std::thread saving([&] {
        saveAnswer = AnswerAsUser(saver, groups, [&] {
            SetSaveStepHook(savepause::holdAtStep);
            return save();
        });
    });
    struct pollfd reached = {savepause::gReached[0], POLLIN, 0};
    constexpr int kDeadlineMs = 20000;
    char signal = 0;
    const bool held =
        ::poll(&reached, 1, kDeadlineMs) == 1 && ::read(savepause::gReached[0], &signal, 1) == 1;
    const std::string answer = held ? look() : "(the save never reached the step)";
    (void)::write(savepause::gGoOn[1], &signal, 1);
    ::close(savepause::gGoOn[1]);
    saving.join();
    for (const int fd : {savepause::gReached[0], savepause::gReached[1], savepause::gGoOn[0]}) {
        ::close(fd);
    }
    return answer;
}
