/*
 * Builds the table that maps navigation node ids to a registered page window, a handler factory
 * and one part number per id. FillMenuMapping enters that table into the tree-view model. Each
 * factory is an instance of make: it checks that the registry's widget has the expected page
 * class, then picks a handler constructor at compile time. Rows without a window name, without a
 * factory, or whose window the registry lacks are skipped, so their ids are not inserted. Every
 * other id gets its own fresh handler. The caller's vector owns that handler, while the model only
 * holds its raw pointer.
 */
#include "app/menumapping.h"

#include <type_traits>

#include "app/formregistry.h"
#include "app/setlanguage.h"
#include "forms/competition_page.h"
#include "forms/competitors_page.h"
#include "forms/components_page.h"
#include "forms/fignames_page.h"
#include "forms/jury_page.h"
#include "forms/markinput_page.h"
#include "forms/skaterinfo_page.h"
#include "forms/skatingorder_all_page.h"
#include "forms/skatingorder_auto_page.h"
#include "forms/skatingorder_page.h"
#include "forms/viewmarks_page.h"
#include "ui/treeviewmodel.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listviews_basic.h"
#include "views/qt/listviews_ceremony.h"
#include "views/qt/listviews_marks.h"
#include "views/qt/listviews_result.h"
#include "views/qt/listviews_richedit.h"

namespace {

// A handler of class H for its page of class Form. The handler's constructor takes the page and the
// part number, the page alone, the part number alone or nothing, whichever it declares.
template <class H, class Form>
std::unique_ptr<TTreeViewHandler> make(QWidget* form, int partNum) {
    // A widget of another class gives a null handler, and FillMenuMapping then inserts the page
    // with no handler rather than skipping it.
    auto* page = dynamic_cast<Form*>(form);
    if (page == nullptr) {
        return nullptr;
    }
    // Constructors are tried from the most arguments to the fewest, so a handler declaring both
    // forms gets the page and the part.
    if constexpr (std::is_constructible_v<H, Form*, int>) {
        return std::make_unique<H>(page, partNum);
    } else if constexpr (std::is_constructible_v<H, Form*>) {
        return std::make_unique<H>(page);
    } else if constexpr (std::is_constructible_v<H, int>) {
        return std::make_unique<H>(partNum);
    } else {
        return std::make_unique<H>();
    }
}

// A page shown without a handler.
std::unique_ptr<TTreeViewHandler> pageOnly(QWidget*, int) {
    // Unlike a row with a null factory, this still enters the window into the model, just with a
    // null handler.
    return nullptr;
}

// Appended after 1 to 6 this gives fifteen part numbers for a fifteen-id range such as 73 to 87:
// ids 73 to 78 get 1 to 6, id 79 gets 1, ids 80 and 81 both get 2, and id 87 gets 6.
const std::vector<int> kDanceParts = {1, 2, 2, 3, 4, 4, 5, 5, 6};

std::vector<int> partsOneToSixThenDance() {
    std::vector<int> parts = {1, 2, 3, 4, 5, 6};
    parts.insert(parts.end(), kDanceParts.begin(), kDanceParts.end());
    return parts;
}

// Inclusive at both ends: range(5, 11) gives the seven ids 5 to 11; first greater than last gives
// an empty vector.
std::vector<int> range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<TMappingRow> makeTable() {
    // Computed once here and shared by every fifteen-id report row below.
    const std::vector<int> resultParts = partsOneToSixThenDance();
    return {
        // ids                         page window               handler                              part
        // numbers
        {{2}, "FormLogoInfo", pageOnly, {}},
        {{4}, "FormCompetition", make<TTVHFormCompetition, TFormCompetition>, {}},
        {range(5, 11), "FormCompetitorAdd", make<TTVHFormCompetitorAdd, TFormCompetitorAdd>, {}},
        {{12}, "FormSkaterInfo", make<TTVHFormSkaterInfo, TFormSkaterInfo>, {}},
        {{14, 15, 16}, "FrmSkatingOrder", make<TTVHFrmSkatingOrder, TFrmSkatingOrder>, {1, 2, 3}},
        {{17, 22, 29}, "FrmSkatingOrdrAuto", make<TTVHFrmSkatingOrderAuto, TFrmSkatingOrdrAuto>, {3, 3, 3}},
        {{18, 23, 30},
         "FrmSkatingOrderAllAuto",
         make<TTVHFrmSkatingOrderAllAuto, TFrmSkatingOrderAllAuto>,
         {}},
        {{20, 21}, "FrmSkatingOrder", make<TTVHFrmSkatingOrder, TFrmSkatingOrder>, {2, 3}},
        {{25, 26, 27, 28}, "FrmSkatingOrder", make<TTVHFrmSkatingOrder, TFrmSkatingOrder>, {1, 2, 2, 3}},
        {{32, 34, 35, 37, 39, 40, 41},
         "FrmSkatingOrder",
         make<TTVHFrmSkatingOrder, TFrmSkatingOrder>,
         {3, 2, 3, 3, 1, 2, 3}},
        {range(43, 49), "FormCompComponents", make<TTVHFormCompComponents, TFormCompComponents>, {}},
        {{50, 51, 52}, "FormCompFigsNames", make<TTVHFormCompFigsNames, TFormCompFigsNames>, {}},
        {{53}, "FormJury", make<TTVHFormJury, TFormJury>, {}},
        {{55, 58}, "FormMarkInput", make<TTVHFormMarkInputComp, TFormMarkInput>, {}},
        {{56, 59, 60}, "FormMarkInput", make<TTVHFormMarkInputShort, TFormMarkInput>, {}},
        {{57, 61}, "FormMarkInput", make<TTVHFormMarkInputLong, TFormMarkInput>, {}},
        {{63}, "FormViewBitmap", make<TTVHFormViewBitmapCompetitors, TFormViewBitmap>, {}},
        {range(65, 71),
         "FormViewBitmap",
         make<TTVHFormViewBitmapOrder, TFormViewBitmap>,
         {1, 2, 3, 1, 2, 2, 3}},
        {range(73, 87), "FormViewBitmap", make<TTVHFormViewBitmapResult, TFormViewBitmap>, resultParts},
        {{88}, "FormViewBitmap", make<TTVHFormViewBitmapJury, TFormViewBitmap>, {}},
        {{89}, "FormRichEdit", make<TTVHFormRichEdit, TFormRichEdit>, {}},
        {range(91, 105), "FormViewBitmap", make<TTVHFormViewBitmapPlacemarks, TFormViewBitmap>, resultParts},
        {range(107, 110),
         "FormViewBitmap",
         make<TTVHFormViewBitmapPlacemarks, TFormViewBitmap>,
         {7, 8, 9, 10}},
        {range(112, 126), "FormViewBitmap", make<TTVHFormViewBitmapPoints, TFormViewBitmap>, resultParts},
        {range(128, 142), "FormViewBitmap", make<TTVHFormViewBitmapTov, TFormViewBitmap>, resultParts},
        {{144}, "FormViewBitmap", make<TTVHFormViewBitmapMarkList, TFormViewBitmap>, {}},
        {{152}, "FormViewMarks", make<TTVHFormViewMarks, TFormViewMarks>, {}},
        {range(154, 168), "FormViewBitmap", make<TTVHFormViewBitmapCeremony, TFormViewBitmap>, resultParts},
        {range(170, 184), "FormViewBitmap", make<TTVHFormViewBitmapCeremonyCers, TFormViewBitmap>,
         resultParts},
        {range(186, 200), "FormViewBitmap", make<TTVHFormViewBitmapCeremony321, TFormViewBitmap>,
         resultParts},
        {{202}, "FrmSetLanguage", make<TTVHFrmSetLanguage, TFrmSetLanguage>, {}},
        // Group nodes: no page.
        {{13, 19, 24, 31, 33, 36, 38, 42, 54, 62, 64, 72, 90, 106, 111, 127, 153, 169, 185, 201, 203, 204},
         nullptr,
         nullptr,
         {}},
    };
}

}  // namespace

const std::vector<TMappingRow>& MappingTable() {
    // A function-local static: built on the first call, with initialization that C++11 makes
    // thread-safe, and returned by reference ever after.
    static const std::vector<TMappingRow> table = makeTable();
    return table;
}

void FillMenuMapping(TTreeViewModel& model, const TFormRegistry& forms,
                     std::vector<std::unique_ptr<TTreeViewHandler>>& handlers) {
    // The handlers vector is only appended to, never cleared, so handlers from an earlier fill
    // stay alive alongside the new ones.
    model.reset();
    for (const TMappingRow& row : MappingTable()) {
        QWidget* form = row.form != nullptr ? forms.find(row.form) : nullptr;
        if (form == nullptr || row.handler == nullptr) {
            continue;  // the ids keep {null, null}: no page
        }
        for (size_t i = 0; i < row.ids.size(); ++i) {
            // parts must be empty or at least as long as ids, because ids[i] pairs with parts[i];
            // for example ids {17, 22, 29} with parts {3, 3, 3} all get part 3.
            const int part = row.parts.empty() ? 0 : row.parts[i];
            std::unique_ptr<TTreeViewHandler> handler = row.handler(form, part);
            // The model gets the raw pointer before ownership moves into handlers; moving a
            // unique_ptr leaves the object where it is, so the pointer stays valid.
            model.insert(row.ids[i], form, handler.get());
            if (handler) {
                handlers.push_back(std::move(handler));
            }
        }
    }
}
