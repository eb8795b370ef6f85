#include "ui/uinotifier.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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
    auto ask = [&] {
        return msgAnswerOf(
            uiServices().messageBox(fromAnsi(text), fromAnsi(caption), buttons, iconOfCaption(caption)));
    };
    if (QThread::currentThread() == app->thread()) {
        return ask();
    }
    // A worker waits for the GUI thread's answer, but not while the program ends: the GUI thread may
    // then be joining this very worker.
    struct Pending {
        std::promise<MsgAnswer> answer;
        std::string caption;
        std::string text;
    };
    auto pending = std::make_shared<Pending>();
    pending->caption = caption;
    pending->text = text;
    std::future<MsgAnswer> result = pending->answer.get_future();
    QMetaObject::invokeMethod(
        app,
        [pending, buttons] {
            pending->answer.set_value(
                msgAnswerOf(uiServices().messageBox(fromAnsi(pending->text), fromAnsi(pending->caption),
                                                    buttons, iconOfCaption(pending->caption))));
        },
        Qt::QueuedConnection);
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (IsShuttingDown()) {
            return SafeAnswer(buttons);
        }
    }
    return result.get();
}
