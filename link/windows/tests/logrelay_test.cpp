// The log relay: lines from another thread reach the log in order, capped, without the thread waiting.
#include "link/windows/logrelay.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>

#include <thread>

#include "link/windows/tests/remotewindowfixture.h"

TEST(LogRelay, LinesFromAnotherThreadArriveInOrderAndTheNewestAreKept) {
    QPlainTextEdit log;
    TLogRelay relay(&log);
    const int total = TLogRelay::kMaxLines + 1000;
    std::thread producer([&] {
        for (int i = 0; i < total; ++i) {
            relay.add("line " + std::to_string(i));
        }
    });
    producer.join();  // never waited for the GUI thread, which took no event meanwhile
    ASSERT_TRUE(
        waitFor([&] { return log.document()->lastBlock().text() == QString("line %1").arg(total - 1); }));
    EXPECT_EQ(log.blockCount(), TLogRelay::kMaxLines);
    EXPECT_EQ(log.document()->firstBlock().text(), "line 1000");
    EXPECT_EQ(log.document()->findBlockByNumber(1).text(), "line 1001");
}

TEST(LogRelay, BytesAreReadAsUtf8OrElseWindows1252) {
    EXPECT_EQ(TLogRelay::lineText("J\xC3\xBCrgen"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(TLogRelay::lineText("J\xFCrgen \x80"), QString::fromUtf8("Jürgen €"));
}

TEST(LogRelay, AnEntryWithLineBreaksStaysOneLine) {
    QPlainTextEdit log;
    TLogRelay relay(&log, TLogRelay::Bytes::Ansi);
    relay.add("RECV: x\r\n---- : marks are valid and are successfully saved");
    relay.add("next");
    relay.drain();
    ASSERT_EQ(log.blockCount(), 2);
    EXPECT_EQ(log.document()->firstBlock().text(),
              QString::fromUtf8("RECV: x\u240D\u240A---- : marks are valid and are successfully saved"));
    EXPECT_EQ(log.document()->lastBlock().text(), "next");
}

TEST(LogRelay, ControlCharactersAreShownByTheirSigns) {
    struct Case {
        std::string line;
        TLogRelay::Bytes bytes;
        const char* shown;  // UTF-8
    };
    const Case cases[] = {
        {"a\rb\nc", TLogRelay::Bytes::Utf8OrAnsi, "a\u240Db\u240Ac"},
        {std::string("\0\x01\t\x10\x1F\x7F", 6), TLogRelay::Bytes::Ansi,
         "\u2400\u2401\u2409\u2410\u241F\u2421"},
        // Separators that a text layout would break at, as a server may send them in UTF-8.
        {"a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9"
         "d",
         TLogRelay::Bytes::Utf8OrAnsi, "a\u2424b\u2424c\u2424d"},
        // The same bytes that are no UTF-8 are Windows-1252, where 0x85 is an ellipsis.
        {"\xFC\x85\r", TLogRelay::Bytes::Utf8OrAnsi, "\u00FC\u2026\u240D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TLogRelay::lineText(c.line, c.bytes), QString::fromUtf8(c.shown)) << c.line;
    }
}

TEST(LogRelay, ADrainAfterTheRelayIsGoneDoesNothing) {
    QPlainTextEdit log;
    {
        TLogRelay relay(&log);
        relay.add("lost");
    }
    waitFor([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(log.toPlainText().isEmpty());
}
