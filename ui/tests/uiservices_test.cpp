/*
 * Tests the scripted double of the UI services and the Qt implementation. Each TScriptedUiServices
 * serves uiServices() while it lives, gives its scripted answers in order and records every box,
 * dialog, modal and beep. The Qt tests act on a modal box from a zero-delay timer, which fires
 * inside the box's own event loop.
 */
#include "ui/uiservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/qtuiservices.h"
#include "ui/scripteduiservices.h"

// The one scripted answer goes to the first box; each later box gets the safe choice for its
// buttons: No for YesNo, Cancel for YesNoCancel, Ok for Ok. The beep is recorded as a fifth shown
// entry, and the three boxes without a scripted answer count as unanswered.
TEST(ScriptedUiServices, AnswersInOrderThenTheSafeAnswer) {
    TScriptedUiServices ui;
    ui.answer(mrYes);
    EXPECT_EQ(uiServices().messageBox("Discard?", "Warning", MsgButtons::YesNo, MsgIcon::Warning), mrYes);
    EXPECT_EQ(uiServices().messageBox("Again?", "Warning", MsgButtons::YesNo, MsgIcon::Warning), mrNo);
    EXPECT_EQ(uiServices().messageBox("Save?", "Warning", MsgButtons::YesNoCancel, MsgIcon::Warning),
              mrCancel);
    EXPECT_EQ(uiServices().messageBox("Done", "Information", MsgButtons::Ok, MsgIcon::Information), mrOk);
    uiServices().errorBeep();

    ASSERT_EQ(ui.shown().size(), 5u);
    EXPECT_EQ(ui.shown()[0].text, "Discard?");
    EXPECT_EQ(ui.shown()[0].caption, "Warning");
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.shown()[4].kind, TScriptedUiServices::Kind::Beep);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(ui.unanswered(), 3);
}

TEST(ScriptedUiServices, FileAndFolderDialogs) {
    TScriptedUiServices ui;
    // The scripted answer is a bare name, so the result gets the default extension, while the
    // record keeps the request as it was asked (Diplomes.xls).
    ui.answerFile("/tmp/out/Diplomes");
    FileDialogRequest save{"Export Result as XLS File", "/tmp", "Diplomes.xls", "Excel-Files|.xls", ".xls"};
    ASSERT_TRUE(uiServices().saveFileDialog(save));
    EXPECT_EQ(save.fileName, "/tmp/out/Diplomes.xls");  // the default extension joins a bare name
    EXPECT_EQ(ui.shown().at(0).request.fileName, "Diplomes.xls");

    FileDialogRequest open{"Open", "", "", "", ""};
    EXPECT_FALSE(uiServices().openFileDialog(open));  // unscripted: cancelled
    EXPECT_TRUE(open.fileName.isEmpty());

    ui.answerFile("/srv/champ");
    QString folder = "/home";
    EXPECT_TRUE(uiServices().folderDialog("Folder", folder));
    EXPECT_EQ(folder, "/srv/champ");
    // An empty scripted answer counts as cancelled, and the folder keeps its value from the call
    // before.
    ui.answerFile("");
    EXPECT_FALSE(uiServices().folderDialog("Folder", folder));
    EXPECT_EQ(folder, "/srv/champ");
}

TEST(ScriptedUiServices, ModalScriptFillsTheFormAndGivesItsResult) {
    TScriptedUiServices ui;
    QDialog form;
    form.setObjectName("FormNewCompetition");
    auto* name = new QLineEdit(&form);
    name->setObjectName("EdName");
    // The script gets the form itself, finds its field by object name and returns the modal
    // result; the record names the modal by the form's object name.
    ui.answerModal([](QDialog& d) {
        d.findChild<QLineEdit*>("EdName")->setText("Juniors");
        return static_cast<int>(mrOk);
    });
    EXPECT_EQ(uiServices().showModal(form), mrOk);
    EXPECT_EQ(name->text(), "Juniors");
    EXPECT_EQ(uiServices().showModal(form), mrCancel);  // unscripted
    EXPECT_EQ(ui.shownOf(TScriptedUiServices::Kind::Modal).at(0).caption, "FormNewCompetition");
    EXPECT_FALSE(form.isVisible());
}

TEST(ScriptedUiServices, ANestedDoubleRestoresTheOuterOne) {
    TScriptedUiServices outer;
    {
        TScriptedUiServices inner;
        uiServices().errorBeep();
        EXPECT_EQ(inner.beeps(), 1);
    }
    uiServices().errorBeep();
    EXPECT_EQ(outer.beeps(), 1);
}

TEST(QtUiServices, MessageBoxIsPlainTextAndGivesTheModalResultOfTheButton) {
    TQtUiServices qt;
    QString shownText;
    // When this runs, the active modal widget is the box. The box shows markup literally, and the
    // \r in the text is shown as \n.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->windowTitle(), "Warning");
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt.messageBox("Skater <b>Ann</b>\rDiscard?", "Warning", MsgButtons::YesNo, MsgIcon::Warning),
              mrNo);
    EXPECT_EQ(shownText, "Skater <b>Ann</b>\nDiscard?");
}

TEST(QtUiServices, AModalFormClosedByItsCloseBoxGivesCancel) {
    TQtUiServices qt;
    QDialog form;
    // The timer belongs to the form and fires inside the modal loop; reject gives mrCancel, while
    // done with a value gives that value back.
    QTimer::singleShot(0, &form, [&] { form.reject(); });
    EXPECT_EQ(qt.showModal(form), mrCancel);
    QTimer::singleShot(0, &form, [&] { form.done(mrYes); });
    EXPECT_EQ(qt.showModal(form), mrYes);
}

TEST(QtUiServices, NameFilterAndDefaultExtension) {
    struct Case {
        const char* vcl;
        const char* qt;
    };
    // Each "caption|patterns" pair becomes "caption (patterns)" and pairs are joined by ";;"; a
    // pattern that starts with a dot gets a star, and semicolons between patterns become spaces.
    const Case cases[] = {
        {"Excel-Files|.xls", "Excel-Files (*.xls)"},
        {"Zip|*.zip|All|*", "Zip (*.zip);;All (*)"},
        {"Lists|*.txt;*.csv", "Lists (*.txt *.csv)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qtNameFilter(c.vcl), c.qt) << c.vcl;
    }
    // An extension is added only where the last path part has none; a dot in a folder name does
    // not count, and an extension given without its dot gets one.
    EXPECT_EQ(withDefaultExtension("/a/b", ".xls"), "/a/b.xls");
    EXPECT_EQ(withDefaultExtension("/a/b.xlsx", ".xls"), "/a/b.xlsx");
    EXPECT_EQ(withDefaultExtension("/a.d/b", "xls"), "/a.d/b.xls");
}
