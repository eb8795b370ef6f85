#pragma once
// The command interface of one data-pane page; one handler object per navigation node. The main
// window asks canSelect before it shows the node, sets its commands from the can* answers, calls
// doBefore, docks and shows the page, then doAfter; its commands call the matching do* operation, and
// doDiscard when the operator throws unsaved edits away. A page's handler is named TTVH plus the
// form's class name without its T and overrides the six operations without a default plus what the
// page supports. A page that only fills itself and refills itself on discard takes TTVHPage:
//     using TTVHFormCompetition = TTVHPage<TFormCompetition, &TFormCompetition::loadForm>;
#include <string>

class TTreeViewHandler {
  public:
    virtual ~TTreeViewHandler() = default;

    virtual void doBefore() = 0;  // fill the page before it is shown
    virtual void doAfter() = 0;   // after it is shown and focused
    virtual bool canPrint() { return false; }
    virtual bool canCopy() { return false; }
    virtual void doPrint() = 0;
    virtual void doCopy() = 0;
    virtual bool canSelect() = 0;  // false: the node shows no page now
    virtual void doMoveFirst() {}
    virtual void doMovePrevious() {}
    virtual void doMoveNext() {}
    virtual void doMoveLast() {}
    virtual bool canMove() { return false; }
    virtual void doSeek() {}
    virtual bool canSeek() { return false; }
    virtual void doInjured() {}
    virtual bool canInjured() { return false; }
    virtual void doRefresh() {}
    virtual bool canRefresh() { return false; }
    virtual void doExport(const std::string& /*path*/) {}  // path in the file system's encoding
    virtual bool canExport() { return false; }
    virtual void doImport() {}
    virtual bool canImport() { return false; }
    virtual void doPaste() {}
    virtual bool canPaste() { return false; }
    virtual void doDiscard() = 0;  // reload the page from the competition
};

// The handler of a page that fill fills before it is shown and discard fills again when the operator
// throws the edits away (the same operation unless another is given); always selectable, it prints
// and copies nothing.
template <class Form, auto fill, auto discard = fill>
class TTVHPage : public TTreeViewHandler {
  public:
    explicit TTVHPage(Form* form) : form_(form) {}
    void doBefore() override { (form_->*fill)(); }
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override { return true; }
    void doDiscard() override { (form_->*discard)(); }

  protected:
    Form* form() const { return form_; }

  private:
    Form* form_;
};
