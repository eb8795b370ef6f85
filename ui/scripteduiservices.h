#pragma once
// Test double of the UI services: installs itself while it lives, records everything shown and
// answers from a script, so nothing blocks offscreen. A test writes
//     TScriptedUiServices ui;
//     ui.answer(mrYes);                                  // the next box says Yes
//     ui.answerFile("/tmp/x/out.xls");                   // the next file dialog picks this path
//     ui.answerModal([](QDialog& d) { d.findChild<QLineEdit*>("EdName")->setText("A"); return mrOk; });
//     ... run the page ...
//     EXPECT_EQ(ui.shown().at(0).text, "Export is not supported");
// Answers are used in order by whatever asks next. Without a scripted answer a box gives the safe
// answer (the one that changes nothing: OK, Cancel, No, Abort), a file or folder dialog is cancelled
// and a modal form ends with mrCancel; each such case is also counted in unanswered().
#include <deque>
#include <functional>
#include <vector>

#include <QString>

#include "ui/uiservices.h"

class TScriptedUiServices : public TUiServices {
  public:
    enum class Kind { Message, Beep, OpenFile, SaveFile, Folder, Modal };
    struct Shown {
        Kind kind;
        QString caption;  // box caption, dialog title, or the modal form's objectName
        QString text;     // box text, or the proposed file name / start folder
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        FileDialogRequest request;  // file dialogs: the request as the caller made it
    };
    using ModalScript = std::function<int(QDialog&)>;

    TScriptedUiServices();
    ~TScriptedUiServices() override;
    TScriptedUiServices(const TScriptedUiServices&) = delete;
    TScriptedUiServices& operator=(const TScriptedUiServices&) = delete;

    void answer(int modalResult);          // next box or modal form
    void answerFile(const QString& path);  // next file or folder dialog; empty: cancel
    void answerModal(ModalScript script);  // next modal form: fill or grab it, return its result

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<Shown> shownOf(Kind kind) const;
    int beeps() const;
    int unanswered() const { return unanswered_; }
    void clear();

    int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override;
    void errorBeep() override;
    bool openFileDialog(FileDialogRequest& request) override;
    bool saveFileDialog(FileDialogRequest& request) override;
    bool folderDialog(const QString& title, QString& folder) override;
    int showModal(QDialog& form) override;

  private:
    struct Answer {
        int result = mrNone;
        QString path;
        bool isPath = false;
        ModalScript script;
    };
    bool next(Answer& out);
    bool fileAnswer(FileDialogRequest& request);

    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
    TUiServices* previous_;
};
