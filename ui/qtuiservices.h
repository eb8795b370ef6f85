#pragma once
// The UI services with real Qt dialogs; the program's default (see ui/uiservices.h).
#include <QString>

#include "ui/uiservices.h"

class TQtUiServices : public TUiServices {
  public:
    int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override;
    void errorBeep() override;
    bool openFileDialog(FileDialogRequest& request) override;
    bool saveFileDialog(FileDialogRequest& request) override;
    bool folderDialog(const QString& title, QString& folder) override;
    int showModal(QDialog& form) override;
};

// "Excel-Files|.xls" -> "Excel-Files (*.xls)"; pairs become lines of a Qt name filter.
QString qtNameFilter(const QString& vclFilter);
// Appends the default extension to a path whose file name has none.
QString withDefaultExtension(const QString& path, const QString& defaultExt);
// "\r\n" and a lone "\r" become "\n" for display.
QString displayLineBreaks(QString text);
