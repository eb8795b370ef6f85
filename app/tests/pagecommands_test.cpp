/*
 * Checks RunPageCommand, which turns a page command into the handler's matching can and do pair
 * and returns an outcome with a status text. Each command is run four ways: with a handler that
 * can, with one that cannot, with no handler, and with no node. The handler's ran string records
 * which do methods were called. Export is tested on its own because it takes a caller's action,
 * which chooses the file and calls doExport itself.
 */
#include "app/mainwindow/pagecommands.h"

#include <string>

#include <gtest/gtest.h>

#include "ui/treeviewhandler.h"

namespace {

// Answers every query with one value and notes the operation that ran.
struct NotingHandler : TTreeViewHandler {
    // One flag answers every can query, so the same class covers both the supported path and the
    // unsupported path.
    explicit NotingHandler(bool answer) : can(answer) {}
    bool can;
    // Operation names are appended, so an empty string means nothing ran and a second call would
    // show as a doubled name.
    std::string ran;
    void doBefore() override {}
    void doAfter() override {}
    bool canSelect() override { return true; }
    void doDiscard() override { ran += "discard"; }
    bool canPrint() override { return can; }
    bool canCopy() override { return can; }
    void doPrint() override { ran += "print"; }
    void doCopy() override { ran += "copy"; }
    bool canPaste() override { return can; }
    void doPaste() override { ran += "paste"; }
    bool canMove() override { return can; }
    void doMoveFirst() override { ran += "first"; }
    void doMovePrevious() override { ran += "previous"; }
    void doMoveNext() override { ran += "next"; }
    void doMoveLast() override { ran += "last"; }
    bool canSeek() override { return can; }
    void doSeek() override { ran += "seek"; }
    bool canInjured() override { return can; }
    void doInjured() override { ran += "injured"; }
    bool canRefresh() override { return can; }
    void doRefresh() override { ran += "refresh"; }
    bool canExport() override { return can; }
    void doExport(const std::string& path) override { ran += "export " + path; }
    bool canImport() override { return can; }
    void doImport() override { ran += "import"; }
};

// One command with the do method it must call and the exact text expected for each outcome.
struct Case {
    PageCommand command;
    const char* operation;
    const char* done;
    const char* notSupported;
    const char* noNode;
};

// The texts are compared with STREQ, so they must match RunPageCommand's strings character for
// character.
const Case kCases[] = {
    {PageCommand::Print, "print", "Printing has been done", "Printing is not supported",
     "DoPrint: Don't know with node to process???"},
    {PageCommand::Copy, "copy", "Copy to clipboard done", "Copy to clipboard is not supported",
     "DoCopyClibboard: Don't know with node to process???"},
    {PageCommand::Paste, "paste", "Paste from clipboard done", "Paste from clipboard is not supported",
     "DoPasteClipboard: Don't know with node to process???"},
    {PageCommand::MoveFirst, "first", "Move first", "Move first is not supported",
     "MvFirst: Don't know with node to process???"},
    {PageCommand::MovePrevious, "previous", "Move previous", "Move previous is not supported",
     "MvPrevious: Don't know with node to process???"},
    {PageCommand::MoveNext, "next", "Move next", "Move next is not supported",
     "MvNext: Don't know with node to process???"},
    {PageCommand::MoveLast, "last", "Move last", "Move last is not supported",
     "MvLast: Don't know with node to process???"},
    {PageCommand::Seek, "seek", "Seek", "Seek is not supported", "Seek: Don't know with node to process???"},
    {PageCommand::Injured, "injured", "Seek", "Seek is not supported",
     "Seek: Don't know with node to process???"},
    {PageCommand::Refresh, "refresh", "Refresh", "Refresh is not supported",
     "Refresh: Don't know with node to process???"},
    {PageCommand::Import, "import", "Import", "Import is not supported",
     "Import: Don't know with node to process???"},
};

TEST(PageCommands, EachCommandRunsItsOwnOperationOnlyWhenTheHandlerCan) {
    for (const Case& c : kCases) {
        // Each failure is tagged with the case's done text.
        SCOPED_TRACE(c.done);
        NotingHandler able(true);
        PageCommandResult result = RunPageCommand(c.command, true, &able);
        EXPECT_EQ(result.outcome, PageCommandResult::Outcome::Done);
        EXPECT_STREQ(result.text, c.done);
        EXPECT_EQ(able.ran, c.operation);

        NotingHandler unable(false);
        // When canX answers false, the outcome is NotSupported and the do method is never reached.
        result = RunPageCommand(c.command, true, &unable);
        EXPECT_EQ(result.outcome, PageCommandResult::Outcome::NotSupported);
        EXPECT_STREQ(result.text, c.notSupported);
        EXPECT_EQ(unable.ran, "");

        // A missing handler counts as unsupported, not as a missing node.
        result = RunPageCommand(c.command, true, nullptr);  // a node without a handler
        EXPECT_EQ(result.outcome, PageCommandResult::Outcome::NotSupported);
        EXPECT_STREQ(result.text, c.notSupported);

        // Without a node the outcome is NoNode, even though the handler can; ran is unchanged,
        // which shows no second operation ran.
        result = RunPageCommand(c.command, false, &able);
        EXPECT_EQ(result.outcome, PageCommandResult::Outcome::NoNode);
        EXPECT_STREQ(result.text, c.noNode);
        EXPECT_EQ(able.ran, c.operation);  // nothing more ran
    }
}

TEST(PageCommands, ExportRunsTheCallersActionAndReportsExportEitherWay) {
    NotingHandler able(true);
    // Counts how often RunPageCommand hands control to the caller's action.
    int asked = 0;
    const auto chooseAndExport = [&](TTreeViewHandler& handler) {
        ++asked;
        handler.doExport("/tmp/out.xls");
    };
    PageCommandResult result = RunPageCommand(PageCommand::Export, true, &able, chooseAndExport);
    EXPECT_EQ(result.outcome, PageCommandResult::Outcome::Done);
    EXPECT_STREQ(result.text, "Export");
    EXPECT_EQ(able.ran, "export /tmp/out.xls");

    // The operator cancels the file dialog: still "Export", nothing written.
    NotingHandler cancelled(true);
    // An action that never calls doExport stands for a cancelled file dialog; the outcome text is
    // still Export.
    result = RunPageCommand(PageCommand::Export, true, &cancelled, [&](TTreeViewHandler&) { ++asked; });
    EXPECT_STREQ(result.text, "Export");
    EXPECT_EQ(cancelled.ran, "");

    NotingHandler unable(false);
    // Neither this unsupported run nor the no-node run below calls the action.
    result = RunPageCommand(PageCommand::Export, true, &unable, chooseAndExport);
    EXPECT_STREQ(result.text, "Export is not supported");
    EXPECT_STREQ(RunPageCommand(PageCommand::Export, false, &able, chooseAndExport).text,
                 "Export: Don't know with node to process???");
    // The two calls are the Done run and the cancelled run.
    EXPECT_EQ(asked, 2);
}

}  // namespace
