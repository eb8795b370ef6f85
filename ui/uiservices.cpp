/*
 * Maps between the platform's MsgAnswer and the dialogs' modal results in both directions, and
 * holds the one installed TUiServices that every GUI call goes through. When nothing is installed,
 * uiServices hands out a function-local Qt implementation that is created on the first such call.
 * showErrorBox and askDiscardChanges are fixed boxes built on whichever services are current.
 */
#include "ui/uiservices.h"

#include "ui/qtuiservices.h"

namespace {
// Not owned; null means the Qt services answer.
TUiServices* installed = nullptr;
}

int modalResultOf(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return mrOk;
        case MsgAnswer::Cancel:
            return mrCancel;
        case MsgAnswer::Yes:
            return mrYes;
        case MsgAnswer::No:
            return mrNo;
        case MsgAnswer::Retry:
            return mrRetry;
        case MsgAnswer::Abort:
            return mrAbort;
        case MsgAnswer::Ignore:
            return mrIgnore;
    }
    // Reached only for a value outside the listed enumerators; Cancel is the answer that changes
    // nothing.
    return mrCancel;
}

MsgAnswer msgAnswerOf(int modalResult) {
    switch (modalResult) {
        case mrOk:
            return MsgAnswer::Ok;
        case mrYes:
            return MsgAnswer::Yes;
        case mrNo:
            return MsgAnswer::No;
        case mrRetry:
            return MsgAnswer::Retry;
        case mrAbort:
            return MsgAnswer::Abort;
        case mrIgnore:
            return MsgAnswer::Ignore;
        // mrCancel and any result not listed above both become Cancel.
        default:
            return MsgAnswer::Cancel;
    }
}

TUiServices& uiServices() {
    if (installed != nullptr) {
        return *installed;
    }
    static TQtUiServices qtServices;
    return qtServices;
}

// Swapping returns the old pointer, so a test can put back exactly what was installed before it.
TUiServices* setUiServices(TUiServices* services) {
    TUiServices* previous = installed;
    installed = services;
    return previous;
}

void showErrorBox(const QString& text) {
    uiServices().messageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}

bool askDiscardChanges() {
    return uiServices().messageBox(QStringLiteral("Data has been changed and not yet saved!\rDiscard all "
                                                  "changes you have been made so far?"),
                                   QStringLiteral("Warning"), MsgButtons::YesNo, MsgIcon::Warning) == mrYes;
}
