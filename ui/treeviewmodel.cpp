/*
 * Keeps each navigation node's window and handler in a fixed array indexed by node id, checking
 * the id on insert and get.
 */
#include "ui/treeviewmodel.h"

#include <stdexcept>

void TTreeViewModel::reset() {
    for (Entry& entry : entries_) {
        entry = Entry{nullptr, nullptr};
    }
    lastSelection_ = -1;
}

void TTreeViewModel::insert(int id, QWidget* window, TTreeViewHandler* handler) {
    if (id < 0 || id >= kNodeCount) {
        throw std::out_of_range("TTreeViewModel::insert: No more free handlers allowed");
    }
    entries_[id] = Entry{window, handler};
}

// The out arguments are cleared first, so a caller reads null for an id out of range.
void TTreeViewModel::get(int id, QWidget** window, TTreeViewHandler** handler) const {
    if (window != nullptr) {
        *window = nullptr;
    }
    if (handler != nullptr) {
        *handler = nullptr;
    }
    if (id < 0 || id >= kNodeCount) {
        return;
    }
    if (window != nullptr) {
        *window = entries_[id].window;
    }
    if (handler != nullptr) {
        *handler = entries_[id].handler;
    }
}

TTreeViewModel& getTreeViewModel() {
    // Built on first use; its constructor clears every entry.
    static TTreeViewModel model;
    return model;
}
