/*
 * Implements the scripted test double. The constructor installs it as the UI services and
 * remembers the previous ones, and the destructor puts them back, so instances nest like a stack.
 * Every call first appends a Shown record, then takes the front of the answer queue through next.
 * A call made while the queue is empty is counted as unanswered. An answer of the wrong kind is
 * still consumed and is treated like a missing one.
 */
#include "ui/scripteduiservices.h"

#include <QDialog>

#include "ui/qtuiservices.h"

TScriptedUiServices::TScriptedUiServices() : previous_(setUiServices(this)) {}

TScriptedUiServices::~TScriptedUiServices() {
    setUiServices(previous_);
}

void TScriptedUiServices::answer(int modalResult) {
    answers_.push_back(Answer{modalResult, {}, false, {}});
}

void TScriptedUiServices::answerFile(const QString& path) {
    answers_.push_back(Answer{mrNone, path, true, {}});
}

void TScriptedUiServices::answerModal(ModalScript script) {
    answers_.push_back(Answer{mrNone, {}, false, std::move(script)});
}

std::vector<TScriptedUiServices::Shown> TScriptedUiServices::shownOf(Kind kind) const {
    std::vector<Shown> out;
    for (const Shown& s : shown_) {
        if (s.kind == kind) {
            out.push_back(s);
        }
    }
    return out;
}

int TScriptedUiServices::beeps() const {
    return static_cast<int>(shownOf(Kind::Beep).size());
}

// Clears the records, the pending answers and the count, but the instance stays installed with the
// same previous services.
void TScriptedUiServices::clear() {
    shown_.clear();
    answers_.clear();
    unanswered_ = 0;
}

// Answers are taken strictly in order, whatever dialog asks. A file answer left at the front is
// therefore used up by the next message box.
bool TScriptedUiServices::next(Answer& out) {
    if (answers_.empty()) {
        ++unanswered_;
        return false;
    }
    out = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

int TScriptedUiServices::messageBox(const QString& text, const QString& caption, MsgButtons buttons,
                                    MsgIcon icon) {
    shown_.push_back(Shown{Kind::Message, caption, text, buttons, icon, {}});
    Answer a;
    // A path or modal script here was meant for another dialog; it is used up and the box gives
    // the safe answer.
    if (!next(a) || a.isPath || a.script) {
        return modalResultOf(SafeAnswer(buttons));
    }
    return a.result;
}

void TScriptedUiServices::errorBeep() {
    shown_.push_back(Shown{Kind::Beep, {}, {}, MsgButtons::Ok, MsgIcon::Error, {}});
}

bool TScriptedUiServices::fileAnswer(FileDialogRequest& request) {
    Answer a;
    // An empty scripted path acts as a cancel, like the empty result of a real dialog.
    if (!next(a) || !a.isPath || a.path.isEmpty()) {
        return false;
    }
    // The default extension is appended to scripted paths for both the open and the save dialog.
    request.fileName = withDefaultExtension(a.path, request.defaultExt);
    return true;
}

bool TScriptedUiServices::openFileDialog(FileDialogRequest& request) {
    shown_.push_back(
        Shown{Kind::OpenFile, request.title, request.fileName, MsgButtons::OkCancel, MsgIcon::None, request});
    return fileAnswer(request);
}

bool TScriptedUiServices::saveFileDialog(FileDialogRequest& request) {
    shown_.push_back(
        Shown{Kind::SaveFile, request.title, request.fileName, MsgButtons::OkCancel, MsgIcon::None, request});
    return fileAnswer(request);
}

bool TScriptedUiServices::folderDialog(const QString& title, QString& folder) {
    shown_.push_back(Shown{Kind::Folder, title, folder, MsgButtons::OkCancel, MsgIcon::None, {}});
    Answer a;
    if (!next(a) || !a.isPath || a.path.isEmpty()) {
        return false;
    }
    folder = a.path;
    return true;
}

int TScriptedUiServices::showModal(QDialog& form) {
    shown_.push_back(
        Shown{Kind::Modal, form.objectName(), form.windowTitle(), MsgButtons::OkCancel, MsgIcon::None, {}});
    Answer a;
    // A missing answer or a path answer ends the form with mrCancel, and setResult stores that on
    // the form.
    if (!next(a) || a.isPath) {
        form.setResult(mrCancel);
        return mrCancel;
    }
    // A script can read or fill the form and decides the result; an answer() value is used as it
    // is.
    const int result = a.script ? a.script(form) : a.result;
    form.setResult(result);
    return result;
}
