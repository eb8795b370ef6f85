/*
 * Builds the navigation trees as plain TNavNode values with fixed node ids; the menu mapping table
 * keys on those same ids. node and group are small constructors. singlesTree, pairsTree and
 * danceTree each assemble an Administration, a Mark Input and a Reports branch, and the singles
 * tree also adds Settings. NavigationTreeOfKind looks up the competition kind, picks a tree by
 * discipline and compulsory element, and falls back to a lone root for an unknown kind.
 * NavigationIds and DumpNavigationTree walk a tree depth-first, giving the ids in pre-order and an
 * indented text listing.
 */
#include "app/navigationnodes.h"

#include "model/competition/competition.h"
#include "model/records/types.h"

namespace {

struct Item {
    const char* caption;
    int id;
};

// The children vector is moved into the node, so building nested trees copies no subtrees here.
TNavNode node(const char* caption, int id, std::vector<TNavNode> children = {}) {
    return TNavNode{caption, id, std::move(children)};
}

// Every child of a group is a leaf, added in the order of the items list.
TNavNode group(const char* caption, int id, std::initializer_list<Item> items) {
    TNavNode g = node(caption, id);
    for (const Item& item : items) {
        g.children.push_back(node(item.caption, item.id));
    }
    return g;
}

TNavNode singlesTree(bool skaterInfo) {
    TNavNode admin = node(
        "Administration", 3,
        {node("Competition Details", 4), node("Competition Components", 43), node("Add/Change Competitor", 5),
         node("Compulsory Figures", 50),
         group("Skating Order", 13,
               {{"Compulsory", 14}, {"Short", 15}, {"Long", 16}, {"All (Auto)", 18}, {"Long (Auto)", 17}}),
         node("Add/Change Jury", 53)});
    // Skater Info is appended after Add/Change Jury, so it is the last Administration entry when
    // present.
    if (skaterInfo) {
        admin.children.push_back(node("Skater Info", 12));
    }
    // The six children take consecutive ids from first: results("Result", 72, 73) gives ids 73 to
    // 78, matching the fifteen-id report ranges that start at 73.
    auto results = [](const char* caption, int id, int first) {
        return group(caption, id,
                     {{"Compulsory", first},
                      {"Short", first + 1},
                      {"Long", first + 2},
                      {"Compulsory and Short", first + 3},
                      {"Short and Long", first + 4},
                      {"Combined", first + 5}});
    };
    TNavNode placemarks = results("Placemarks", 90, 91);
    // Placemarks gets a seventh child after its six results, the Figure Analysis group with ids
    // 107 to 110.
    placemarks.children.push_back(
        group("Figure Analysis", 106,
              {{"Figure 1", 107}, {"Figure 2", 108}, {"Figure 3", 109}, {"Figure 4", 110}}));
    // Display order does not follow id order: the CEPA ceremony (169) is listed after the 321
    // ceremony (185).
    TNavNode reports =
        node("Reports", 62,
             {node("Competitors", 63),
              group("Skating Order", 64, {{"Compulsory", 65}, {"Short", 66}, {"Long", 67}}),
              results("Result", 72, 73), node("Jury", 88), placemarks, results("Points", 111, 112),
              results("Table of Victories", 127, 128), node("List of Marks", 144),
              results("Awards Ceremony", 153, 154), results("Awards Ceremony (321)", 185, 186),
              results("Awards Ceremony (CEPA)", 169, 170)});
    return node(
        "Scorvane", 2,
        {admin,
         group("Mark Input", 54,
               {{"Compulsory", 55}, {"Short Programme", 56}, {"Long Programme", 57}, {"View Marks", 152}}),
         reports,
         group("Settings", 201,
               {{"Headlines/Strings", 202}, {"Known Referees", 203}, {"Known Judges", 204}})});
}

TNavNode pairsTree(bool skaterInfo) {
    TNavNode admin = node(
        "Administration", 3,
        {node("Competition Details", 4), node("Competition Components", 43), node("Add/Change Competitor", 5),
         group("Skating Order", 13, {{"Short", 20}, {"Long", 21}, {"All (Auto)", 23}, {"Long (Auto)", 22}}),
         node("Add/Change Jury", 53)});
    if (skaterInfo) {
        admin.children.push_back(node("Skater Info", 12));
    }
    // Pairs have three results with explicit ids; Result gets 74, 75 and 77, skipping 76, which is
    // the singles' Compulsory and Short.
    auto results = [](const char* caption, int id, int shortId, int longId, int bothId) {
        return group(caption, id, {{"Short", shortId}, {"Long", longId}, {"Short and Long", bothId}});
    };
    TNavNode reports =
        node("Reports", 62,
             {node("Competitors", 63), group("Skating Order", 64, {{"Short", 66}, {"Long", 67}}),
              results("Result", 72, 74, 75, 77), node("Jury", 88), results("Placemarks", 90, 92, 93, 95),
              results("Points", 111, 113, 114, 116), results("Table of Victories", 127, 129, 130, 132),
              node("List of Marks", 144), results("Awards Ceremony", 153, 155, 156, 158),
              results("Awards Ceremony (321)", 185, 187, 188, 190),
              results("Awards Ceremony (CEPA)", 169, 171, 172, 174)});
    return node(
        "Scorvane", 2,
        {admin,
         group("Mark Input", 54, {{"Short Programme", 56}, {"Long Programme", 57}, {"View Marks", 152}}),
         reports});
}

// The dance trees; the style-dance kinds only change captions.
TNavNode danceTree(bool skaterInfo, bool styleDance) {
    // Only these captions differ between the two dance variants; every id is the same in both.
    const char* sdOrder = styleDance ? "Style Dance S.D." : "Original Dance O.D.";
    const char* sd = styleDance ? "Style Dance (S.D.)" : "Original Dance (O.D.)";
    const char* withSd = styleDance ? "Compulsory Dances (with S.D.)" : "Compulsory Dances (with O.D.)";
    const char* sdAndFree = styleDance ? "S.D. and Free Dance" : "O.D. and Free Dance";
    const char* freeAuto = styleDance ? "Free Dance (Auto)" : "Long (Auto)";

    TNavNode admin = node("Administration", 3,
                          {node("Competition Details", 4), node("Competition Components", 43),
                           node("Add/Change Competitor", 5), node("Compulsory Dances", 51),
                           group("Skating Order", 13,
                                 {{"Compulsory Dance", 25},
                                  {sdOrder, 26},
                                  {"Free Dance", 28},
                                  {"All (Auto)", 30},
                                  {freeAuto, 29}}),
                           node("Add/Change Jury", 53)});
    if (skaterInfo) {
        admin.children.push_back(node("Skater Info", 12));
    }
    // Six result children: ids for compulsory only, the short dance, free dance, compulsory with the
    // short dance, short and free dance, and the final.
    auto results = [&](const char* caption, int id, std::initializer_list<int> ids) {
        // Reads six ids by position, so each call must pass at least six; the order is the one
        // given in the comment above.
        const int* i = ids.begin();
        return group(caption, id,
                     {{"Compulsory Dances (only)", i[0]},
                      {sd, i[1]},
                      {"Free Dance", i[2]},
                      {withSd, i[3]},
                      {sdAndFree, i[4]},
                      {"Dance Final", i[5]}});
    };
    // The placemark ids 97 to 105 are the last nine of the 91 to 105 range, skipping 99 and 102.
    TNavNode placemarks = results("Placemarks", 90, {97, 98, 100, 101, 103, 105});
    placemarks.children.push_back(group(
        "Dance Analysis", 106, {{"Dance 1", 107}, {"Dance 2", 108}, {"Dance 3", 109}, {"Dance 4", 110}}));
    TNavNode reports =
        node("Reports", 62,
             {node("Competitors", 63),
              group("Skating Order", 64, {{"Compulsory Dance", 68}, {sd, 69}, {"Free Dance", 71}}),
              results("Result", 72, {79, 80, 82, 83, 85, 87}), node("Jury", 88), placemarks,
              results("Points", 111, {118, 119, 121, 122, 124, 126}),
              results("Table of Victories", 127, {134, 135, 137, 138, 140, 142}), node("List of Marks", 144),
              results("Awards Ceremony", 153, {160, 161, 163, 164, 158, 159}),
              results("Awards Ceremony (321)", 185, {192, 193, 195, 196, 190, 191}),
              results("Awards Ceremony (CEPA)", 169, {176, 177, 179, 180, 174, 175})});
    return node("Scorvane", 2,
                {admin,
                 group("Mark Input", 54,
                       {{"Compulsory Dance", 58}, {sd, 59}, {"Free Dance", 61}, {"View Marks", 152}}),
                 reports});
}

// Two spaces of indent per level, then the caption and id: a root "A" (2) with one child "B" (3)
// gives "A (2)" and then "  B (3)" on its own line.
void dump(const TNavNode& n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n.caption + " (" + std::to_string(n.id) + ")\n";
    for (const TNavNode& child : n.children) {
        dump(child, depth + 1, out);
    }
}

}  // namespace

TNavNode NavigationRootOnly() {
    // Id 1 for the bare root, while every built tree's root uses id 2.
    return node("Scorvane", 1);
}

const char* NavigationBuilderName(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    // A kind that the lookup does not find gets the builder name "buildMenuRoot".
    return info != nullptr ? info->treeBuilder : "buildMenuRoot";
}

// The singles' tree is the free-skating tree with the compulsory figures.
TNavNode NavigationTreeOfKind(int kind, bool hasSkaterInfo) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        return NavigationRootOnly();
    }
    switch (info->discipline) {
        case KindDiscipline::FreeSkating:
            // Free skating with compulsory figures gets the singles tree; any other free-skating
            // kind gets the pairs tree.
            return info->compulsory == CompulsoryElements::Figures ? singlesTree(hasSkaterInfo)
                                                                   : pairsTree(hasSkaterInfo);
        case KindDiscipline::DanceTill2015:
            return danceTree(hasSkaterInfo, false);
        case KindDiscipline::StyleDance:
            return danceTree(hasSkaterInfo, true);
    }
    // Reached only when the discipline matches none of the three cases above.
    return NavigationRootOnly();
}

TNavNode NavigationTreeOf(_Competition& competition) {
    tsKda* kda = nullptr;
    competition.getKDA(&kda);
    // The kind number is read from the record that getKDA hands back, and skater info comes from
    // the competition itself.
    return NavigationTreeOfKind(kda->Wettbewerb, competition.hasSkaterInfo());
}

std::vector<int> NavigationIds(const TNavNode& root) {
    // Pre-order: the root's id comes first, then each child's whole subtree in child order.
    std::vector<int> ids{root.id};
    for (const TNavNode& child : root.children) {
        const std::vector<int> below = NavigationIds(child);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

std::string DumpNavigationTree(const TNavNode& root) {
    std::string out;
    dump(root, 0, out);
    return out;
}
