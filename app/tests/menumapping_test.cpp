/*
 * Checks the menu mapping table and the tree view model that it fills at start-up. The first test
 * walks the table: a row's part list is either empty or matches its id list, a row without a form
 * has no handler, each id is inside the model's node range and sits in at most one row, the ids
 * without a row form a fixed set, and every id of every navigation tree kind has a row. The second
 * test uses the main-window fixture and reads back window and handler pairs for sample node ids.
 */
#include "app/menumapping.h"

#include <map>
#include <set>

#include <QWidget>

#include "app/formregistry.h"
#include "app/navigationnodes.h"
#include "mainwindow_fixture.h"
#include "ui/treeviewmodel.h"

TEST(MenuMappingTable, EveryIdOnceWithItsPartNumbers) {
    std::map<int, int> rowsOfId;
    for (const TMappingRow& row : MappingTable()) {
        // An empty part list is allowed; otherwise there is exactly one part per id.
        if (!row.parts.empty()) {
            EXPECT_EQ(row.parts.size(), row.ids.size()) << "row of " << row.ids.front();
        }
        if (row.form == nullptr) {
            EXPECT_EQ(row.handler, nullptr) << "row of " << row.ids.front();  // a handler needs its page
        }
        for (int id : row.ids) {
            EXPECT_GE(id, 0);
            EXPECT_LT(id, TTreeViewModel::kNodeCount);
            // Counting rows per id makes a duplicate show up as a count above one below.
            ++rowsOfId[id];
        }
    }
    std::set<int> absent;
    for (int id = 0; id < TTreeViewModel::kNodeCount; ++id) {
        if (rowsOfId.count(id) == 0) {
            absent.insert(id);
        } else {
            EXPECT_EQ(rowsOfId[id], 1) << "id " << id;
        }
    }
    // The sets are compared exactly, so giving a listed id a row or taking the row away from
    // another id both fail.
    const std::set<int> expectedAbsent = {0,   1,   3,   143, 145, 146, 147, 148,
                                          149, 150, 151, 205, 206, 207, 208, 209};
    EXPECT_EQ(absent, expectedAbsent);

    // Every node of every tree has its row (or is one of the nodes without a page by design).
    for (int kind = 0; kind <= 8; ++kind) {
        // Id 3 is let through without a row; it is also in the expected absent set above.
        for (int id : NavigationIds(NavigationTreeOfKind(kind, true))) {
            EXPECT_TRUE(rowsOfId.count(id) == 1 || id == 3) << "kind " << kind << " id " << id;
        }
    }
}

TEST_F(MainWindowTest, MappingAfterStartUp) {
    TTreeViewModel& model = getTreeViewModel();
    // No node has been selected yet after start-up, so the last selection is -1.
    EXPECT_EQ(model.getLastSelection(), -1);
    QWidget* window = nullptr;
    TTreeViewHandler* handler = nullptr;
    model.get(2, &window, &handler);
    EXPECT_EQ(window, getForms().find("FormLogoInfo"));
    EXPECT_EQ(handler, nullptr);
    model.get(202, &window, &handler);
    EXPECT_EQ(window, getForms().find("FrmSetLanguage"));
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->canSelect());
    model.get(152, &window, &handler);
    EXPECT_EQ(window, getForms().find("FormViewMarks"));
    EXPECT_NE(handler, nullptr);
    // Each id of a row has a handler of its own.
    TTreeViewHandler* first = nullptr;
    model.get(5, &window, &first);
    // Passes nullptr for the window, so window still holds the value from id 5, and the next check
    // tests that value.
    model.get(11, nullptr, &handler);
    EXPECT_EQ(window, getForms().find("FormCompetitorAdd"));
    ASSERT_NE(first, nullptr);
    // Ids 5 and 11 get the same form but different handler objects.
    EXPECT_NE(first, handler);
    model.get(53, &window, &handler);
    EXPECT_EQ(window, getForms().find("FormJury"));
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->canPaste());
    // The lists share the picture view; the rich-text page has its own.
    for (int id : {63, 66, 69, 75, 88, 109, 144, 160, 190}) {
        model.get(id, &window, &handler);
        EXPECT_EQ(window, getForms().find("FormViewBitmap")) << id;
        EXPECT_NE(handler, nullptr) << id;
    }
    model.get(89, &window, &handler);
    EXPECT_EQ(window, getForms().find("FormRichEdit"));
    EXPECT_NE(handler, nullptr);
    for (int id : {62, 143}) {  // groups, unmapped
        // Unmapped ids set both outputs to null, overwriting the non-null values left by the loop
        // above.
        model.get(id, &window, &handler);
        EXPECT_EQ(window, nullptr) << id;
        EXPECT_EQ(handler, nullptr) << id;
    }
}
