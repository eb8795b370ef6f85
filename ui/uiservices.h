#pragma once
// The one way GUI code asks the operator something: message boxes, the error beep, file and folder
// dialogs and modal forms. A page writes
//     if (uiServices().messageBox("Save?", "Warning", MsgButtons::YesNo, MsgIcon::Warning) == mrYes) ...
//     FileDialogRequest r{"Export as XLS File", folder, "Filename.xls", "Excel-Files|.xls", ".xls"};
//     if (uiServices().saveFileDialog(r)) write(r.fileName);
//     if (uiServices().showModal(*FormNewCompetition) == mrOk) ...
// and never calls QMessageBox, QFileDialog, QApplication::beep or QDialog::exec itself: the program
// installs the Qt implementation, tests a scripted double (ui/scripteduiservices.h), so nothing blocks
// offscreen. Call these on the GUI thread only.
#include <QString>

#include "platform/sys/notifier.h"
#include "ui/modalresult.h"

class QDialog;

enum class MsgIcon { None, Information, Warning, Error, Question };

struct FileDialogRequest {
    QString title;
    QString folder;      // where the dialog starts (empty: the current folder)
    QString fileName;    // the proposed name; after OK the chosen full path
    QString filter;      // "Excel-Files|.xls" or "Excel-Files|*.xls|All|*" (description|pattern pairs)
    QString defaultExt;  // ".xls": appended to a chosen name without an extension
};

class TUiServices {
  public:
    virtual ~TUiServices() = default;
    // Plain-text box (a '<' in a name is shown as it is); "\r" in the text breaks the line. Returns the
    // modal result of the button pressed; a box closed without a button gives the safe answer.
    virtual int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) = 0;
    virtual void errorBeep() = 0;
    // True after OK, with request.fileName the chosen path.
    virtual bool openFileDialog(FileDialogRequest& request) = 0;
    virtual bool saveFileDialog(FileDialogRequest& request) = 0;
    // True after OK, with folder the chosen folder; it starts at the folder given.
    virtual bool folderDialog(const QString& title, QString& folder) = 0;
    // Shows the form modally and returns its modal result; a form closed by its window's close box
    // gives mrCancel.
    virtual int showModal(QDialog& form) = 0;
};

// The installed services (the Qt ones unless something else was installed).
TUiServices& uiServices();
// Installs services (nullptr restores the Qt ones) and returns the previous; the caller keeps
// ownership.
TUiServices* setUiServices(TUiServices* services);

// The standard box for an error the operator must see: caption "Error", error icon, OK.
void showErrorBox(const QString& text);

// The question before unsaved edits are thrown away ("Warning", Yes/No); true for Yes.
bool askDiscardChanges();
