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

TEST(LogRelay, ADrainAfterTheRelayIsGoneDoesNothing) {
    QPlainTextEdit log;
    {
        TLogRelay relay(&log);
        relay.add("lost");
    }
    waitFor([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(log.toPlainText().isEmpty());
}
