#include "ui/uinotifier.h"

#include <string>

#include <QCoreApplication>
#include <QMetaObject>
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

MsgAnswer askOnThisThread(const std::string& caption, const std::string& text, MsgButtons buttons) {
    return msgAnswerOf(
        uiServices().messageBox(fromAnsi(text), fromAnsi(caption), buttons, iconOfCaption(caption)));
}
}  // namespace

TUiNotifier::TUiNotifier() : previous_(SetNotifier(this)) {}

TUiNotifier::~TUiNotifier() {
    SetNotifier(previous_);
}

MsgAnswer TUiNotifier::show(const std::string& caption, const std::string& text, MsgButtons buttons) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return previous_ != nullptr ? previous_->show(caption, text, buttons) : SafeAnswer(buttons);
    }
    if (QThread::currentThread() == app->thread()) {
        return askOnThisThread(caption, text, buttons);
    }
    // A worker never waits for a person (see the header); the trace keeps the message even where no box
    // can be opened any more.
    const MsgAnswer answer = SafeAnswer(buttons);
    DebugPrintf("TUiNotifier: from a worker%s: %s: %s\n",
                buttons == MsgButtons::Ok ? "" : ", a question answered with the safe choice",
                caption.c_str(), text.c_str());
    // While the program ends the windows go and the GUI thread joins the workers: no box then.
    if (IsShuttingDown()) {
        return answer;
    }
    QMetaObject::invokeMethod(
        app,
        [caption, text] {
            if (IsShuttingDown()) {
                DebugPrintf("TUiNotifier: not shown, the program ends: %s: %s\n", caption.c_str(),
                            text.c_str());
                return;
            }
            askOnThisThread(caption, text, MsgButtons::Ok);
        },
        Qt::QueuedConnection);
    return answer;
}
