// The handlers of the View menu: options of the lists.
#include <QAction>

#include "app/mainwindow/formapplication.h"
#include "model/competition/championship.h"

void TFormApplication::LongClubNames1Click() {
    // The tick has already toggled when the click arrives, so its new state is stored as 1 or 0;
    // the pane is not refreshed for this option.
    setLongClubNames(command("LongClubNames1")->isChecked() ? 1 : 0);
}

void TFormApplication::DisplaySkatingOrderonCompetitorReport1Click() {
    QAction* item = command("DisplaySkatingOrderonCompetitorReport1");
    // The tick flips before this runs, so keeping the unsaved edits flips it back; only after
    // askDiscard does the setting change and the pane redraw with it.
    if (!askDiscard()) {
        item->setChecked(!item->isChecked());  // the option stays as it was
        return;
    }
    setDisplaySkatingOrderOnCompetitorReport(item->isChecked() ? 1 : 0);
    refreshDataPane();
}

void TFormApplication::DisplayTechnicalDetailsonCompetitorReport1Click() {
    QAction* item = command("DisplayTechnicalDetailsonCompetitorReport1");
    if (!askDiscard()) {
        item->setChecked(!item->isChecked());
        return;
    }
    setDisplayTechnicalDetailsOnCompetitorReport(item->isChecked() ? 1 : 0);
    refreshDataPane();
}
