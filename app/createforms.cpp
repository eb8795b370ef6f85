/*
 * Builds each window of the program once through create, which constructs it and registers it
 * under the given name in the form registry. A few windows are wired to each other as they are
 * made. The main window's showScoreSheet fills and shows the score sheet, and the competitor
 * window receives the paste filter dialog. The remote controller and data interface windows get
 * shutdown hooks that stop their links. The sequence of calls fixes the creation order, with the
 * main window first.
 */
#include "app/createforms.h"

#include <memory>

#include <QPointer>

#include "app/about.h"
#include "app/backupdialog.h"
#include "app/champfolderdialog.h"
#include "app/formregistry.h"
#include "app/logopages.h"
#include "app/mainwindow/formapplication.h"
#include "app/selcompetition.h"
#include "app/setlanguage.h"
#include "forms/callback_dialogs.h"
#include "forms/competition_page.h"
#include "forms/competitorpicker.h"
#include "forms/competitors_page.h"
#include "forms/components_page.h"
#include "forms/fignames_page.h"
#include "forms/jury_page.h"
#include "forms/markinput_page.h"
#include "forms/newcompetition_dialog.h"
#include "forms/pastefilter_dialog.h"
#include "forms/relation_dialog.h"
#include "forms/scoresheet.h"
#include "forms/skaterinfo_page.h"
#include "forms/skatingorder_all_page.h"
#include "forms/skatingorder_auto_page.h"
#include "forms/skatingorder_page.h"
#include "forms/viewmarks_page.h"
#include "link/windows/datainterfaceform.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecontrollerform.h"
#include "link/windows/rollartsyncform.h"
#include "ui/lifecycle.h"
#include "views/pages/judgesforms_dialog.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listviews_richedit.h"

namespace {
// Returns the pointer that the registry's add gives back, typed as T, so the caller can wire the
// new window without looking it up by name.
template <class T>
T* create(const char* name) {
    return getForms().add(name, std::make_unique<T>());
}
}  // namespace

// One line per window, in the order they are created.
TFormApplication* CreateForms() {
    TFormApplication* main = create<TFormApplication>("FormApplication");
    create<TFormJury>("FormJury");
    create<TFormSelCompetition>("FormSelCompetition");
    create<TFormMarkInput>("FormMarkInput");
    create<TFormRichEdit>("FormRichEdit");
    create<TFormViewBitmap>("FormViewBitmap");
    create<TFormNewCompetition>("FormNewCompetition");
    create<TFormCompetition>("FormCompetition");
    TFormCompetitorAdd* competitorAdd = create<TFormCompetitorAdd>("FormCompetitorAdd");
    create<TFrmSkatingOrder>("FrmSkatingOrder");
    create<TFormCompComponents>("FormCompComponents");
    create<TFormCompFigsNames>("FormCompFigsNames");
    create<TFormAbout>("FormAbout");
    create<TFormSelectCompetitor>("FormSelectCompetitor");
    TFormGDS* sheet = create<TFormGDS>("FormGDS");
    // The main window calls this from Timer1Timer when remote marks arrive. The score sheet is
    // refilled for that competition and skater, then shown.
    main->showScoreSheet = [sheet](_Competition* pComp, int skater) {
        sheet->updateForm(pComp, skater);
        sheet->show();
    };
    create<TFormCompRelation>("FormCompRelation");
    create<TFormChampFldrNewNew>("FormChampFldrNewNew");
    create<TFormLogoBlur>("FormLogoBlur");
    create<TFormSkaterInfo>("FormSkaterInfo");
    create<TFormGenJudgesForms>("FormGenJudgesForms");
    create<TFormLogoInfo>("FormLogoInfo");
    create<TFormViewMarks>("FormViewMarks");
    auto* remoteController = create<TFrmRemoteController>("FrmRemoteController");
    create<TFrmRemAddComp>("FrmRemAddComp");
    create<TFrmDlgBackup>("FrmDlgBackup");
    create<TFormRemoveFromResult>("FormRemoveFromResult");
    // The paste filter dialog is created and registered here and handed to the competitor window
    // in the same step.
    competitorAdd->setPasteFilterDialog(create<TFormPasteFilter>("FormPasteFilter"));
    create<TFrmSetLanguage>("FrmSetLanguage");
    create<TFrmSkatingOrdrAuto>("FrmSkatingOrdrAuto");
    create<TFrmSkatingOrderAllAuto>("FrmSkatingOrderAllAuto");
    auto* dataInterface = create<TFrmDataInterfaceServer>("FrmDataInterfaceServer");
    create<TFormRollartSync>("FormRollartSync");
    // The remote links' worker threads stop before the championship goes; a window destroyed
    // earlier has stopped its own.
    AddShutdownHook([w = QPointer(remoteController)] {
        if (w) {
            w->stopControllers();
        }
    });
    AddShutdownHook([w = QPointer(dataInterface)] {
        if (w) {
            w->stopServers();
        }
    });
    // The caller gets the main window; every other window is reached through the form registry.
    return main;
}
