/*
 * Keeps one row per PageCommand: its three texts, the handler's can-query and its operation.
 * RunPageCommand checks in a fixed order. No node gives NoNode; a null handler or a false query
 * gives NotSupported; otherwise the caller's action or the row's operation runs and Done is
 * returned. Each result points into the static table, so its text stays valid for the whole
 * program.
 */
#include "app/mainwindow/pagecommands.h"

#include "ui/treeviewhandler.h"

namespace {

struct Row {
    PageCommandTexts texts;
    bool (TTreeViewHandler::*query)();
    void (TTreeViewHandler::*action)();  // null: the caller's action (export)
};

using H = TTreeViewHandler;

// In the order of the enum.
const Row kRows[] = {
    {{"Printing has been done", "Printing is not supported", "DoPrint: Don't know with node to process???"},
     &H::canPrint,
     &H::doPrint},
    {{"Copy to clipboard done", "Copy to clipboard is not supported",
      "DoCopyClibboard: Don't know with node to process???"},
     &H::canCopy,
     &H::doCopy},
    {{"Paste from clipboard done", "Paste from clipboard is not supported",
      "DoPasteClipboard: Don't know with node to process???"},
     &H::canPaste,
     &H::doPaste},
    {{"Move first", "Move first is not supported", "MvFirst: Don't know with node to process???"},
     &H::canMove,
     &H::doMoveFirst},
    {{"Move previous", "Move previous is not supported", "MvPrevious: Don't know with node to process???"},
     &H::canMove,
     &H::doMovePrevious},
    {{"Move next", "Move next is not supported", "MvNext: Don't know with node to process???"},
     &H::canMove,
     &H::doMoveNext},
    {{"Move last", "Move last is not supported", "MvLast: Don't know with node to process???"},
     &H::canMove,
     &H::doMoveLast},
    {{"Seek", "Seek is not supported", "Seek: Don't know with node to process???"}, &H::canSeek, &H::doSeek},
    // The injured button has always reported with the seek texts; operators know them so.
    {{"Seek", "Seek is not supported", "Seek: Don't know with node to process???"},
     &H::canInjured,
     &H::doInjured},
    {{"Refresh", "Refresh is not supported", "Refresh: Don't know with node to process???"},
     &H::canRefresh,
     &H::doRefresh},
    {{"Export", "Export is not supported", "Export: Don't know with node to process???"},
     &H::canExport,
     nullptr},
    {{"Import", "Import is not supported", "Import: Don't know with node to process???"},
     &H::canImport,
     &H::doImport},
};

// Indexes by the enum's value, so kRows must list exactly one row per enumerator in enum order;
// Injured (value 8) takes the ninth row.
const Row& rowOf(PageCommand command) {
    return kRows[static_cast<int>(command)];
}

}  // namespace

const PageCommandTexts& PageCommandTextsOf(PageCommand command) {
    return rowOf(command).texts;
}

PageCommandResult RunPageCommand(PageCommand command, bool haveNode, TTreeViewHandler* handler,
                                 const std::function<void(TTreeViewHandler&)>& action) {
    const Row& row = rowOf(command);
    if (!haveNode) {
        return {PageCommandResult::Outcome::NoNode, row.texts.noNode};
    }
    // The short-circuit makes sure the query is only called through a non-null handler.
    if (handler == nullptr || !(handler->*row.query)()) {
        return {PageCommandResult::Outcome::NotSupported, row.texts.notSupported};
    }
    // A given action replaces the row's operation. The Export row has none, so Export without an
    // action runs only its query and still reports Done.
    if (action) {
        action(*handler);
    } else if (row.action != nullptr) {
        (handler->*row.action)();
    }
    return {PageCommandResult::Outcome::Done, row.texts.done};
}
