/*
 * Tests the tree view model's table of page and handler pairs, and the default operations of a
 * tree view handler. The model accepts indexes 0 to 209 and throws out_of_range outside them. It
 * reads an out-of-range or unfilled index as two nulls and forgets everything on reset. A handler
 * that overrides no can method offers none of the optional operations.
 */
#include "ui/treeviewmodel.h"

#include <stdexcept>

#include <QWidget>

#include <gtest/gtest.h>

#include "ui/treeviewhandler.h"

namespace {
// Even with doPrint and doCopy overridden, canPrint and canCopy keep their defaults, so overriding
// a do method alone offers nothing.
struct PageHandler : TTreeViewHandler {
    void doBefore() override {}
    void doAfter() override {}
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override { return true; }
    void doDiscard() override {}
};
}  // namespace

TEST(TreeViewModel, StoresPairsWithinItsBoundsOnly) {
    TTreeViewModel model;
    QWidget page;
    PageHandler first;
    PageHandler last;
    model.insert(0, &page, &first);
    // A null window is accepted, and 209 is the last index the model stores.
    model.insert(209, nullptr, &last);
    try {
        model.insert(210, &page, &first);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TTreeViewModel::insert: No more free handlers allowed");
    }
    EXPECT_THROW(model.insert(-1, &page, &first), std::out_of_range);

    QWidget* window = &page;
    TTreeViewHandler* handler = &first;
    // The ids -1 and 210 lie outside the table, and 143 was never filled. Each must clear both
    // outputs, so the outputs are reset to non-null before every call.
    for (int id : {-1, 210, 143}) {
        model.get(id, &window, &handler);
        EXPECT_EQ(window, nullptr) << id;
        EXPECT_EQ(handler, nullptr) << id;
        window = &page;
        handler = &first;
    }
    model.get(0, &window, &handler);
    EXPECT_EQ(window, &page);
    EXPECT_EQ(handler, &first);
    // A null out pointer is skipped. Index 209 holds a null window, which is what the other output
    // gets.
    model.get(209, &window, nullptr);  // an out argument may be left out
    EXPECT_EQ(window, nullptr);
    model.get(209, nullptr, &handler);
    EXPECT_EQ(handler, &last);

    model.setLastSelection(63);
    // reset must set the last selection back to -1 and clear every stored pair.
    model.reset();
    EXPECT_EQ(model.getLastSelection(), -1);
    model.get(0, &window, &handler);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(handler, nullptr);
}

TEST(TreeViewHandler, AnOperationAPageDoesNotOverrideIsNotOffered) {
    const struct {
        const char* operation;
        bool (TTreeViewHandler::*offered)();
    } operations[] = {
        {"print", &TTreeViewHandler::canPrint},     {"copy", &TTreeViewHandler::canCopy},
        {"move", &TTreeViewHandler::canMove},       {"seek", &TTreeViewHandler::canSeek},
        {"injured", &TTreeViewHandler::canInjured}, {"refresh", &TTreeViewHandler::canRefresh},
        {"export", &TTreeViewHandler::canExport},  // the Export command then says it is not supported
        {"import", &TTreeViewHandler::canImport},   {"paste", &TTreeViewHandler::canPaste},
    };
    PageHandler handler;
    TTreeViewHandler& h = handler;
    for (const auto& o : operations) {
        // Each can method is called through a pointer to member on a base reference, so any
        // override in the handler is the one used.
        EXPECT_FALSE((h.*o.offered)()) << o.operation;
    }
}
