/*
 * Implements the UI services with Qt's modal dialogs, each parented to the window that is active
 * at the call. Message boxes map the program's button sets and icons to Qt's standard ones, then
 * map the pressed button back to a modal result. A result that matches no button becomes the safe
 * answer of the set. File dialogs translate a VCL-style filter with qtNameFilter and write the
 * picked path back into the request; a save also gets the default extension. A cancelled dialog
 * leaves the request or folder unchanged and returns false.
 */
#include "ui/qtuiservices.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// This is null when no window of the application is active, and the dialog then has no parent.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

// The proposed file inside the start folder, or the folder alone.
QString startPath(const FileDialogRequest& request) {
    // For example, folder "/home/x" and file "a.xls" give "/home/x/a.xls"; an empty folder gives
    // "a.xls" alone.
    if (request.fileName.isEmpty()) {
        return request.folder;
    }
    return request.folder.isEmpty() ? request.fileName : request.folder + QLatin1Char('/') + request.fileName;
}

// Every enumerator has a case here; the return after the switch covers only a value outside the
// enum.
QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Any value other than these seven buttons gives mrNone, which messageBox replaces with the safe
// answer of the button set.
int modalResultOfButton(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return mrOk;
        case QMessageBox::Cancel:
            return mrCancel;
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        case QMessageBox::Retry:
            return mrRetry;
        case QMessageBox::Abort:
            return mrAbort;
        case QMessageBox::Ignore:
            return mrIgnore;
        default:
            return mrNone;
    }
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString qtNameFilter(const QString& vclFilter) {
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (!pattern.startsWith(QLatin1Char('*'))) {
                pattern.prepend(QLatin1Char('*'));
            }
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString withDefaultExtension(const QString& path, const QString& defaultExt) {
    // A path with a suffix, by QFileInfo, is kept as it is, such as "out.xls". Otherwise "out"
    // with a default of "xls" or ".xls" both give "out.xls".
    if (path.isEmpty() || defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return defaultExt.startsWith(QLatin1Char('.')) ? path + defaultExt : path + QLatin1Char('.') + defaultExt;
}

QString displayLineBreaks(QString text) {
    // The \r\n pair must be replaced first; replacing the lone \r first would turn each pair into
    // two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int TQtUiServices::messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) {
    QMessageBox box(boxIcon(icon), caption, displayLineBreaks(text), standardButtons(buttons),
                    dialogParent());
    // Plain text keeps a name that looks like markup from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    const int button = box.exec();
    const int result = modalResultOfButton(button);
    // A button with no modal result gets the same safe answer the scripted services give when
    // nothing is scripted.
    return result == mrNone ? modalResultOf(SafeAnswer(buttons)) : result;
}

void TQtUiServices::errorBeep() {
    QApplication::beep();
}

bool TQtUiServices::openFileDialog(FileDialogRequest& request) {
    const QString path = QFileDialog::getOpenFileName(dialogParent(), request.title, startPath(request),
                                                      qtNameFilter(request.filter));
    // An empty path from Qt means the dialog was cancelled, and the request keeps its proposed
    // file name.
    if (path.isEmpty()) {
        return false;
    }
    request.fileName = path;
    return true;
}

bool TQtUiServices::saveFileDialog(FileDialogRequest& request) {
    const QString path = QFileDialog::getSaveFileName(dialogParent(), request.title, startPath(request),
                                                      qtNameFilter(request.filter));
    if (path.isEmpty()) {
        return false;
    }
    // Only the save path gets the default extension; an opened file is taken exactly as picked.
    request.fileName = withDefaultExtension(path, request.defaultExt);
    return true;
}

bool TQtUiServices::folderDialog(const QString& title, QString& folder) {
    const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), title, folder);
    if (chosen.isEmpty()) {
        return false;
    }
    folder = chosen;
    return true;
}

int TQtUiServices::showModal(QDialog& form) {
    const int result = form.exec();
    // exec returns Rejected for a close or Escape, which becomes mrCancel. Any other code the form
    // set passes through unchanged as its modal result.
    return result == QDialog::Rejected ? mrCancel : result;
}
