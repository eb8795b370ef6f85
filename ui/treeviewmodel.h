#pragma once
// The navigation model: for each node id 0..209 the page window docked for it and its handler
// (either may be null: the node shows no page), and the last selection, the id of the node whose page
// was handled last (-1 none). It refers to the windows and handlers but owns neither. The main window
// fills it once at start-up; pages read it through getTreeViewModel().
class QWidget;
class TTreeViewHandler;

class TTreeViewModel {
  public:
    static constexpr int kNodeCount = 210;

    TTreeViewModel() { reset(); }
    // Every entry {null, null}, last selection -1.
    void reset();
    // Throws std::out_of_range "TTreeViewModel::insert: No more free handlers allowed" for an id
    // outside 0..209 and changes nothing then.
    void insert(int id, QWidget* window, TTreeViewHandler* handler);
    // The given out arguments (each may be null) become null, then the pair stored at id; an id
    // outside 0..209 leaves them null.
    void get(int id, QWidget** window, TTreeViewHandler** handler) const;
    void setLastSelection(int id) { lastSelection_ = id; }
    int getLastSelection() const { return lastSelection_; }

  private:
    struct Entry {
        QWidget* window;
        TTreeViewHandler* handler;
    };
    Entry entries_[kNodeCount];
    int lastSelection_;
};

// The program's one model.
TTreeViewModel& getTreeViewModel();
