#pragma once
// Test support: a message as the operator copies it out of the box that shows it. The box shows a
// byte of no UTF-8 character as \xNN; its label holds the text as Qt's plain text, and a copy out of it
// goes through Qt's text document, which turns a no-break space into a space and the line and
// paragraph separators into line breaks.
#include <string>

#include <QString>
#include <QTextDocument>

#include "platform/text/codepage.h"

inline std::string CopiedFromTheBox(const std::string& message) {
    QTextDocument shown;
    shown.setPlainText(QString::fromStdString(utf8WithStrayBytesShown(message)));
    return shown.toPlainText().toStdString();
}
