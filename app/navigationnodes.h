#pragma once
// The navigation trees of the main window as plain data: one tree per competition kind (the skater
// information node only for file versions that carry it), and the root-only tree without a
// competition. The main window turns a tree into QTreeWidget items; tests dump it as text.
#include <string>
#include <vector>

class _Competition;

struct TNavNode {
    std::string caption;
    int id = 0;
    std::vector<TNavNode> children;
};

// "Scorvane" with id 1: the tree while no competition is open.
TNavNode NavigationRootOnly();
// The tree of a competition kind (0..8); the root "Scorvane" has id 2. A kind outside 0..8 has no
// tree of its own and gets the root-only tree.
TNavNode NavigationTreeOfKind(int kind, bool hasSkaterInfo);
// The tree of a loaded competition (its kind byte and file version).
TNavNode NavigationTreeOf(_Competition& competition);
// The name of the builder that makes a kind's tree, as the traces call it ("buildMenuSingle").
const char* NavigationBuilderName(int kind);

// The ids of every node, in tree order.
std::vector<int> NavigationIds(const TNavNode& root);

// One line per node, "caption (id)", indented by two blanks per level.
std::string DumpNavigationTree(const TNavNode& root);
