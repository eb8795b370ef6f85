/*
 * Converts between QString and the Windows-1252 bytes of the records through the platform
 * code-page routines, and turns system UTF-8 into a QString that shows each undecodable byte as
 * its value.
 */
#include "ui/qtext.h"

#include "platform/text/codepage.h"

QString fromAnsi(std::string_view text) {
    const std::u16string wide = cp1252ToUtf16(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

QString shownUtf8(std::string_view text) {
    return QString::fromStdString(utf8WithStrayBytesShown(text));
}

std::string toAnsi(const QString& text) {
    // QString holds UTF-16 code units, so its buffer is viewed as char16_t with size() units, not
    // bytes.
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<size_t>(text.size())));
}
