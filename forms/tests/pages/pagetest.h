#pragma once
// Driving a page as the operator does, offscreen: find controls by objectName, type into them (so
// the edit's own "edited by the operator" signals fire), choose list items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "ui/scripteduiservices.h"

template <class T>
T* control(QWidget& page, const char* name) {
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Sends the text key by key to the widget with the keyboard focus role.
inline void typeKeys(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        const int key = c == QLatin1Char('\n') ? Qt::Key_Return : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    typeKeys(edit, text);
}

// Picks a list item as a click in the open list does.
inline void chooseItem(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Puts a folder where the competition file was: the next save cannot write it.
inline void makeFileUnwritable(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}

// The only box shown is the "Error" box naming the file, the status and the system's reason of a save
// that found a folder in the file's place.
inline void expectSaveErrorFor(const TScriptedUiServices& ui, const std::string& path) {
    ASSERT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.shown().at(0).caption, "Error");
    EXPECT_TRUE(ui.shown().at(0).text.startsWith(QString::fromStdString(
        "The competition could not be saved to " + path + " (status 1: Is a directory).")))
        << ui.shown().at(0).text.toStdString();
}
