#pragma once
// The command interface of one data-pane page; one handler object per navigation node. The main
// window asks canSelect before it shows the node, sets its commands from the can* answers, calls
// doBefore, docks and shows the page, then doAfter; its commands call the matching do* operation, and
// doDiscard when the operator throws unsaved edits away. A page's handler is named TTVH plus the
// form's class name without its T and overrides the six operations without a default plus what the
// page supports:
//     class TTVHFormJury : public TTreeViewHandler {
//         void doBefore() override { FormJury->loadForm(); }  ...
//         bool canCopy() override { return true; }
//     };
// The slot order below is fixed; a handler may add operations after doDiscard.
#include <string>

class TTreeViewHandler {
  public:
    virtual ~TTreeViewHandler() = default;

    virtual void doBefore() = 0;                             // 0  fill the page before it is shown
    virtual void doAfter() = 0;                              // 1  after it is shown and focused
    virtual bool canPrint() { return false; }                // 2
    virtual bool canCopy() { return false; }                 // 3
    virtual void doPrint() = 0;                              // 4
    virtual void doCopy() = 0;                               // 5
    virtual bool canSelect() = 0;                            // 6  false: the node shows no page now
    virtual void doMoveFirst() {}                            // 7
    virtual void doMovePrevious() {}                         // 8
    virtual void doMoveNext() {}                             // 9
    virtual void doMoveLast() {}                             // 10
    virtual bool canMove() { return false; }                 // 11
    virtual void doSeek() {}                                 // 12
    virtual bool canSeek() { return false; }                 // 13
    virtual void doInjured() {}                              // 14
    virtual bool canInjured() { return false; }              // 15
    virtual void doRefresh() {}                              // 16
    virtual bool canRefresh() { return false; }              // 17
    virtual void doExport(const std::string& /*path*/) {}   // 18 path in the file system's encoding
    virtual bool canExport() { return false; }               // 19
    virtual void doImport() {}                               // 20
    virtual bool canImport() { return false; }               // 21
    virtual void doPaste() {}                                // 22
    virtual bool canPaste() { return false; }                // 23
    virtual void doDiscard() = 0;                            // 24 reload the page from the competition
};
