#include "ui/qtext.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(QtText, Windows1252RoundTrip) {
    const std::string ansi = "\x80 M\xFCller \xC9lan";
    const QString text = fromAnsi(ansi);
    EXPECT_EQ(text, QString::fromUtf8("\xE2\x82\xAC M\xC3\xBCller \xC3\x89lan"));
    EXPECT_EQ(toAnsi(text), ansi);
    EXPECT_EQ(toAnsi(QString::fromUtf8("\xE2\x98\x83")), "?");  // no counterpart
}

TEST(QtText, FieldsAreReadAndWrittenWithinTheirWidth) {
    char field[4];
    std::memcpy(field, "ABCD", 4);  // full: no terminator
    EXPECT_EQ(fromAnsiField(field), "ABCD");
    toAnsiField(field, "Wiesbaden");
    EXPECT_EQ(std::string(field, 4), "Wies");
    toAnsiField(field, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(field[0], '\xE9');
    EXPECT_EQ(field[1], '\0');
    EXPECT_EQ(field[3], '\0');
}

// A path or a reason of the system is shown as the file system spells it, and a byte of no UTF-8
// character in it (a folder named in Latin-1) as \xNN, never as a replacement character.
TEST(QtText, ASystemTextShowsEveryByteItCannotDecodeAsItsValue) {
    EXPECT_EQ(shownUtf8("/srv/F\xC3\xBCnf St\xC3\xA4"
                        "dte"),
              QString::fromUtf8("/srv/F\xC3\xBCnf St\xC3\xA4"
                                "dte"));
    EXPECT_EQ(shownUtf8("/srv/Meisterschaft M\xFCnchen"), QStringLiteral("/srv/Meisterschaft M\\xfcnchen"));
}
