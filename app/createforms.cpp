#include "app/createforms.h"

#include <memory>

#include "app/about.h"
#include "app/formapplication.h"
#include "app/forms.h"
#include "app/logopages.h"
#include "app/setlanguage.h"
#include "forms/competition_page.h"
#include "forms/components_page.h"
#include "forms/fignames_page.h"
#include "forms/newcompetition_dialog.h"
#include "forms/relation_dialog.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listviews_richedit.h"

namespace {
template <class T>
T* create(const char* name) {
    return getForms().add(name, std::make_unique<T>());
}
}  // namespace

// One line per window in the order they are created. A window that is not built yet stays a comment
// with its name: its nodes show "This page is currently not available" until its line is switched on.
TFormApplication* CreateForms() {
    TFormApplication* main = create<TFormApplication>("FormApplication");
    // FormJury
    // FormSelCompetition
    // FormMarkInput
    create<TFormRichEdit>("FormRichEdit");
    create<TFormViewBitmap>("FormViewBitmap");
    create<TFormNewCompetition>("FormNewCompetition");
    create<TFormCompetition>("FormCompetition");
    // FormCompetitorAdd
    // FrmSkatingOrder
    create<TFormCompComponents>("FormCompComponents");
    create<TFormCompFigsNames>("FormCompFigsNames");
    create<TFormAbout>("FormAbout");
    // FormSelectCompetitor
    // FormGDS
    create<TFormCompRelation>("FormCompRelation");
    // FormChampFldrNewNew
    create<TFormLogoBlur>("FormLogoBlur");
    // FormSkaterInfo
    // FormGenJudgesForms
    create<TFormLogoInfo>("FormLogoInfo");
    // FormViewMarks
    // FrmRemoteController
    // FrmRemAddComp
    // FrmDlgBackup
    // FormRemoveFromResult
    // FormPasteFilter
    create<TFrmSetLanguage>("FrmSetLanguage");
    // FrmSkatingOrdrAuto
    // FrmSkatingOrderAllAuto
    // FrmDataInterfaceServer
    // FormRollartSync
    return main;
}
