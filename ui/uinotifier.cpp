#include "ui/uinotifier.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QThread>

#include "platform/sys/debug.h"
#include "ui/lifecycle.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

namespace {
// The model names its boxes by their caption only; the icon follows from it.
MsgIcon iconOfCaption(const std::string& caption) {
    if (caption == "Error") {
        return MsgIcon::Error;
    }
    if (caption == "Warning") {
        return MsgIcon::Warning;
    }
    if (caption == "Information") {
        return MsgIcon::Information;
    }
    return MsgIcon::None;
}

// The seam hands every text over in UTF-8, whichever code page its caller wrote it in; a path that the
// file system spells in another code page shows its stray bytes as \xNN.
MsgAnswer askOnThisThread(const std::string& caption, const std::string& text, MsgButtons buttons) {
    return msgAnswerOf(
        uiServices().messageBox(shownUtf8(text), shownUtf8(caption), buttons, iconOfCaption(caption)));
}

// The box that stands for the messages the queue did not keep. Without the debug option nothing was
// traced, so it does not send the operator to a trace that is not there.
std::string leftOutText(long count) {
    std::string text = std::to_string(count) +
                       (count == 1 ? " further message was left out" : " further messages were left out");
    return text + (IsDebugOutputEnabled() ? "; the trace holds every message."
                                          : "; start the program with -d to have every message traced.");
}

// One event type of its own, so a drain is never taken for another custom event.
QEvent::Type drainEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
}  // namespace

// A worker posts a plain event that carries nothing: the GUI thread reads no data the worker wrote
// outside the queue's lock.
class TUiNotifier::DrainTarget : public QObject {
  public:
    explicit DrainTarget(TUiNotifier& notifier) : notifier_(notifier) {}

  protected:
    void customEvent(QEvent* /*event*/) override { notifier_.drain(); }

  private:
    TUiNotifier& notifier_;
};

TUiNotifier::TUiNotifier() : previous_(nullptr), drainTarget_(std::make_unique<DrainTarget>(*this)) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        drainTarget_->moveToThread(app->thread());
    }
    // Last: a worker may post through this notifier from now on.
    previous_ = SetNotifier(this);
}

TUiNotifier::~TUiNotifier() {
    SetNotifier(previous_);
}

MsgAnswer TUiNotifier::show(const std::string& caption, const std::string& text, MsgButtons buttons) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return previous_ != nullptr ? previous_->show(caption, text, buttons) : SafeAnswer(buttons);
    }
    if (QThread::currentThread() == app->thread()) {
        const MsgAnswer answer = openBox(caption, text, buttons);
        // A worker's box that came meanwhile waited for this one (see drain).
        if (boxesOpen_ == 0) {
            std::lock_guard lock(mutex_);
            postDrainIfWaitingLocked();
        }
        return answer;
    }
    // A worker never waits for a person (see the header); the trace keeps every message, also one that
    // is merged, left out, or comes when no box can be opened any more.
    const MsgAnswer answer = SafeAnswer(buttons);
    DebugPrintf("TUiNotifier: from a worker%s: %s: %s\n",
                buttons == MsgButtons::Ok ? "" : ", a question answered with the safe choice",
                caption.c_str(), text.c_str());
    // While the program ends the windows go and the GUI thread joins the workers: no box then.
    if (IsShuttingDown()) {
        return answer;
    }
    enqueue(caption, text);
    return answer;
}

void TUiNotifier::enqueue(const std::string& caption, const std::string& text) {
    std::lock_guard lock(mutex_);
    const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&](const Waiting& w) { return w.caption == caption && w.text == text; });
    if (same != waiting_.end()) {
        ++same->raised;
    } else if (leftOut_ > 0 || waiting_.size() >= kMaxWaitingMessages) {
        // Once messages are left out, new ones are too until the operator has been told: the box that
        // says so comes after the kept ones, not behind an endless stream of new ones.
        ++leftOut_;
    } else {
        waiting_.push_back(Waiting{caption, text});
    }
    postDrainLocked();
}

void TUiNotifier::postDrainLocked() {
    if (drainPosted_) {
        return;
    }
    drainPosted_ = true;
    QCoreApplication::postEvent(drainTarget_.get(), new QEvent(drainEventType()));
}

void TUiNotifier::postDrainIfWaitingLocked() {
    if (!waiting_.empty() || leftOut_ > 0) {
        postDrainLocked();
    }
}

void TUiNotifier::drain() {
    if (boxesOpen_ > 0) {
        // This is the event loop of a box of ours: opening the next box here would stack one box inside
        // another for every message. The box's close goes on with the queue.
        std::lock_guard lock(mutex_);
        drainPosted_ = false;
        return;
    }
    while (std::optional<Waiting> next = takeNext()) {
        if (IsShuttingDown()) {
            DebugPrintf("TUiNotifier: not shown, the program ends: %s: %s\n", next->caption.c_str(),
                        next->text.c_str());
            continue;
        }
        try {
            openBox(next->caption, next->text, MsgButtons::Ok);
        } catch (...) {
            // The box failed, not the queue: the messages after it still get their boxes.
            std::lock_guard lock(mutex_);
            drainPosted_ = false;
            postDrainIfWaitingLocked();
            throw;
        }
    }
}

std::optional<TUiNotifier::Waiting> TUiNotifier::takeNext() {
    std::lock_guard lock(mutex_);
    if (!waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        if (next.raised > 1) {
            next.text += "\n(raised " + std::to_string(next.raised) + " times)";
        }
        return next;
    }
    if (leftOut_ > 0) {
        Waiting notice{"Warning", leftOutText(leftOut_)};
        leftOut_ = 0;
        return notice;
    }
    drainPosted_ = false;
    return std::nullopt;
}

MsgAnswer TUiNotifier::openBox(const std::string& caption, const std::string& text, MsgButtons buttons) {
    struct Open {
        int& count;
        explicit Open(int& c) : count(c) { ++count; }
        ~Open() { --count; }
    } open(boxesOpen_);
    return askOnThisThread(caption, text, buttons);
}
