#pragma once
// The twelve page commands of the main window (print, copy, paste, the four moves, seek, injured,
// refresh, export, import): each asks the selected node's handler whether it can, then runs it. The
// window only shows what RunPageCommand answers, so the routing and its texts are tested without
// widgets.
#include <functional>

class TTreeViewHandler;

enum class PageCommand {
    Print,
    Copy,
    Paste,
    MoveFirst,
    MovePrevious,
    MoveNext,
    MoveLast,
    Seek,
    Injured,
    Refresh,
    Export,
    Import
};

struct PageCommandTexts {
    const char* done;          // the status text after the action ran
    const char* notSupported;  // status text and "Warning" box when the handler cannot
    const char* noNode;        // the "Error" box without a selected node
};

const PageCommandTexts& PageCommandTextsOf(PageCommand command);

struct PageCommandResult {
    enum class Outcome { NoNode, NotSupported, Done };
    Outcome outcome;
    const char* text;  // the outcome's text from PageCommandTextsOf
};

// Asks the handler's query and, when it answers true, runs the command's operation on it, or action
// instead when one is given (the export asks for a file first). A node without a handler cannot do
// anything.
PageCommandResult RunPageCommand(PageCommand command, bool haveNode, TTreeViewHandler* handler,
                                 const std::function<void(TTreeViewHandler&)>& action = {});
