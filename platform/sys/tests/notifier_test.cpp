/*
 * Checks that Notify answers from the queued script of a live RecordingNotifier and records each
 * message. Without one, Notify refuses. FatalExit and FatalExitf print and then exit.
 */
#include "platform/sys/notifier.h"

#include <gtest/gtest.h>

#include "platform/sys/fatal.h"

TEST(Notifier, RecorderCollectsMessagesAndAnswersFromItsScript) {
    RecordingNotifier recorder;
    recorder.queueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(Notify("Warning", "Delete?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(Notify("Warning", "Again?", MsgButtons::YesNo), MsgAnswer::No);  // script exhausted
    const auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[1].text, "Again?");
}

TEST(Notifier, DefaultNeverAgreesToAChange) {
    // With no recorder, each button set gets its refusing answer: Ok, No or Cancel.
    EXPECT_EQ(Notify("Error", "text"), MsgAnswer::Ok);
    EXPECT_EQ(Notify("Warning", "Overwrite?", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(Notify("Warning", "Save?", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
}

TEST(FatalExitDeathTest, PrintsAndEndsWithTheStatus) {
    // The last argument is a regex matched on stderr, hence the escaped dot; FatalExitf takes the
    // exit status first.
    EXPECT_EXIT(FatalExit("STRSTORE.PutString\n"), ::testing::ExitedWithCode(1), "STRSTORE\\.PutString");
    EXPECT_EXIT(FatalExitf(3, "bad %s", "ini"), ::testing::ExitedWithCode(3), "bad ini");
}
