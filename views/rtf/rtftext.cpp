/*
 * Escapes data text into rich text, and appends printf-style formatting to a document string.
 */
#include "views/rtf/rtftext.h"

#include <cstdarg>

#include "platform/text/textformat.h"

void RtfAppendText(std::string& doc, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '{' || ch == '}') {
            doc += '\\';
            doc += ch;
        } else if (byte >= 0x80) {
            doc += "\\'";
            // The high nibble comes first, then the low one: byte 0xE9 becomes \'e9.
            doc += kHex[byte >> 4];
            doc += kHex[byte & 0x0f];
        } else if (byte < 0x20) {
            doc += ' ';
        } else {
            doc += ch;
        }
    }
}

std::string RtfEscape(std::string_view text) {
    std::string escaped;
    // Reserves the unescaped length, since escaping only adds characters.
    escaped.reserve(text.size());
    RtfAppendText(escaped, text);
    return escaped;
}

void RtfAppendf(std::string& doc, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormattedV(doc, format, args);
    va_end(args);
}
