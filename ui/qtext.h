#pragma once
// QString <-> the Windows-1252 bytes the records hold. Convert only here, at the widget's edge:
//     EdName->setText(fromAnsiField(kda->szName));   // bounded by the field's width
//     toAnsiField(kda->szName, EdName->text());       // cut to the width, zero-filled
#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

#include "platform/text/fixedfield.h"

QString fromAnsi(std::string_view text);
std::string toAnsi(const QString& text);  // characters without a counterpart become '?'

// UTF-8 as the file system spells a path and the system words its reasons, to be shown (never to be
// used as a path again): a byte of no UTF-8 character (a name in Latin-1) shows as \xNN, the byte it
// is, where a plain decode would show a replacement character that names none.
QString shownUtf8(std::string_view text);

template <size_t N>
QString fromAnsiField(const char (&field)[N]) {
    return fromAnsi(std::string_view(field, fieldLength(field, N)));
}
inline QString fromAnsiField(const char* field, size_t width) {
    return fromAnsi(std::string_view(field, fieldLength(field, width)));
}
template <size_t N>
void toAnsiField(char (&field)[N], const QString& text) {
    writeField(field, N, toAnsi(text));
}
