/*
 * Routes every message to one process-wide notifier held in an atomic pointer, and falls back to a
 * notifier that writes to stderr. Notify converts Windows-1252 text to UTF-8 and hands it to
 * NotifyUtf8, which loads the pointer and calls show. RecordingNotifier installs itself when
 * constructed and reinstates the notifier it replaced when destroyed, so nested recorders must end
 * in reverse order of creation.
 */
#include "notifier.h"

#include <atomic>
#include <cstdio>

#include "platform/text/codepage.h"

namespace {

class StderrNotifier : public Notifier {
  public:
    MsgAnswer show(const std::string& caption, const std::string& text, MsgButtons buttons) override {
        const std::string line = caption + ": " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return SafeAnswer(buttons);
    }
};

StderrNotifier g_default;
std::atomic<Notifier*> g_notifier{nullptr};

}  // namespace

Notifier* SetNotifier(Notifier* notifier) {
    return g_notifier.exchange(notifier);
}

MsgAnswer Notify(const std::string& caption, const std::string& text, MsgButtons buttons) {
    return NotifyUtf8(cp1252ToUtf8(caption), cp1252ToUtf8(text), buttons);
}

MsgAnswer NotifyUtf8(const std::string& caption, const std::string& text, MsgButtons buttons) {
    Notifier* notifier = g_notifier.load();
    return (notifier != nullptr ? notifier : &g_default)->show(caption, text, buttons);
}

MsgAnswer SafeAnswer(MsgButtons buttons) {
    // There is no default label, so a compiler warning can flag a button set added later. The
    // three sets that have a Cancel button break out to Cancel.
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
            break;
    }
    return MsgAnswer::Cancel;
}

RecordingNotifier::RecordingNotifier() : previous_(SetNotifier(this)) {}
RecordingNotifier::~RecordingNotifier() {
    SetNotifier(previous_);
}

MsgAnswer RecordingNotifier::show(const std::string& caption, const std::string& text, MsgButtons buttons) {
    std::lock_guard lock(mutex_);
    messages_.push_back({caption, text, buttons});
    if (answers_.empty()) {
        return SafeAnswer(buttons);
    }
    // Scripted answers are used in the order they were queued; the message is recorded either way.
    const MsgAnswer answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
}

void RecordingNotifier::queueAnswer(MsgAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<RecordingNotifier::Message> RecordingNotifier::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}
