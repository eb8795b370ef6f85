#include "ui/uinotifier.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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

TUiNotifier::~TUiNotifier() { SetNotifier(previous_); }

MsgAnswer TUiNotifier::show(const std::string& caption, const std::string& text, MsgButtons buttons) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return previous_ != nullptr ? previous_->show(caption, text, buttons) : SafeAnswer(buttons);
    }
    auto ask = [&] {
        return msgAnswerOf(uiServices().messageBox(fromAnsi(text), fromAnsi(caption), buttons, iconOfCaption(caption)));
    };
    if (QThread::currentThread() == app->thread()) {
        return ask();
    }
    MsgAnswer answer = SafeAnswer(buttons);
    QMetaObject::invokeMethod(app, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}
