// What opening, switching and closing competitions in the tabs mean for the main window; the tab bar
// (competitiontabs.cpp) only reports the operator's clicks through the functions createPanes gives it.
#include <stdexcept>

#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/navigationtree.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"

namespace {
// Renders a flag as text for the debug lines below.
const char* yesNo(bool value) {
    return value ? "true" : "false";
}
}  // namespace

// Opens or switches to the competition whose file the championship has chosen. Tab index and
// championship competition index are used as the same number here and throughout this file. A last
// selection of -1 means the rebuilt tree marks no node, and the forced refresh then shows whatever
// the tree has current, or the logo.
void TFormApplication::openChosenCompetition() {
    _Championship* champ = getChampionship();
    char fileName[_Championship::kPathSize];
    champ->getCompToSwitchOrLoad(fileName, sizeof fileName);
    TTreeViewModel& model = getTreeViewModel();

    // An already loaded competition is not loaded twice; its tab is selected silently and the
    // championship is switched here directly.
    if (champ->isCompetitionLoaded(fileName)) {
        const int index = champ->findCompetition(fileName);
        if (index < 0) {
            throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
        }
        TabControl1->selectSilently(index);
        champ->setCurrentCompetition(index);
        _Competition* comp = currentCompetition();
        if (comp == nullptr) {
            throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
        }
        setWindowCaption(CompetitionName(comp, _Competition::kNameSize));
        model.setLastSelection(-1);
        updateTreeNavigator();
        refreshDataPane();
    } else {
        // loaded is an out flag, where nonzero means success. The new tab is added at the end and
        // then selected at the returned index, which keeps tab order equal to competition order
        // only if that index is the last one.
        byte loaded = 0;
        const int index = champ->loadCompetition(fileName, &loaded);
        if (loaded != 0) {
            _Competition* comp = nullptr;
            champ->getCompetition(index, &comp);
            if (comp == nullptr) {
                throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
            }
            const QString name = CompetitionName(comp, _Competition::kNameSize);
            setWindowCaption(name);
            TabControl1->addCompetition(name);
            TabControl1->selectSilently(index);
            DebugPrintf("TFormApplication::OpenCompetition1Click: TabIndex: %d  CompetitionIndex: %d\n",
                        TabControl1->currentIndex(), index);
            model.setLastSelection(-1);
            updateTreeNavigator();
            refreshDataPane();
        } else {
            // On failure only a warning is shown; tabs, tree and pane keep their state.
            uiServices().messageBox("Can't load this competition!", "Information", MsgButtons::Ok,
                                    MsgIcon::Warning);
        }
    }
    // Runs on every path that does not throw.
    updateOpenChampionship();
}

// Competition under the current tab. With no tabs the index is -1 and the result is null.
_Competition* TFormApplication::tabCompetition() const {
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        return nullptr;
    }
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    return comp;
}

// Asked before the tab bar switches; returning false keeps the old tab. When allowed, the outgoing
// competition stores its selected node id. For example, leaving a competition on node 12 stores
// 12, which TabControl1Change restores on return.
bool TFormApplication::TabControl1Changing() {
    bool allowed = true;
    queryAllowChange(allowed);
    if (allowed) {
        if (_Competition* comp = currentCompetition()) {
            const int id = selectedNodeId();
            comp->setCurrentForm(id);
            DebugPrintf("TFormApplication::TabControl1Changing: %s Form %d\n",
                        toAnsi(CompetitionName(comp, 80)).c_str(), id);
        }
    }
    DebugPrintf("TFormApplication::TabControl1Changing: AllowChange=%s\n", yesNo(allowed));
    return allowed;
}

// Runs after a switch. It makes the tab's competition current, allows change on it so the first
// query there does not ask, and restores its stored node. remembered starts at -1 so that, if
// nothing is written, no node is marked. The tree is rebuilt before the forced pane refresh, so
// the pane reads the restored selection.
void TFormApplication::TabControl1Change() {
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        return;
    }
    DebugPrintf("TFormApplication::TabControl1Change: selected tab %d\n", index);
    _Championship* champ = getChampionship();
    if (!champ->setCurrentCompetition(index)) {
        DebugPrintf("TFormApplication::TabControl1Change: can't find competition for selected tab\n");
        uiServices().messageBox("Can't find competition for selected tab!", "Error", MsgButtons::Ok,
                                MsgIcon::Error);
        return;
    }
    _Competition* comp = currentCompetition();
    if (comp == nullptr) {
        setWindowCaption(QString());
        uiServices().messageBox("Can't retrieve data for current competition!", "Error", MsgButtons::Ok,
                                MsgIcon::Error);
        return;
    }
    const QString name = CompetitionName(comp, 256);
    setWindowCaption(name);
    comp->setAllowChange(1);
    int remembered = -1;
    comp->getCurrentForm(&remembered);
    getTreeViewModel().setLastSelection(remembered);
    DebugPrintf("TFormApplication::TabControl1Change: Switching to %s\n", toAnsi(name).c_str());
    updateTreeNavigator();
    refreshDataPane();
}

// Closes the competition at a tab index. Every exit, including refusals and out-of-range indexes,
// ends with updateOpenChampionship.
void TFormApplication::closeTab(int index) {
    DebugPrintf("TFormApplication::TabControl1MouseUp: count tabs %d Click Close at %d\n",
                TabControl1->count(), index);
    if (index < 0 || index >= TabControl1->count()) {
        updateOpenChampionship();
        return;
    }
    // The tab becomes current the normal way first, so a page with pending edits can say no.
    if (index != TabControl1->currentIndex()) {
        TabControl1->setCurrentIndex(index);
        // If the index did not change, the switch was refused, so nothing is closed.
        if (TabControl1->currentIndex() != index) {
            updateOpenChampionship();
            return;
        }
    }
    _Championship* champ = getChampionship();
    _Competition* comp = nullptr;
    champ->getCompetition(index, &comp);
    DebugPrintf("TFormApplication::TabControl1MouseUp: TabIndex %d\n", index);
    if (comp == nullptr) {
        updateOpenChampionship();
        return;
    }
    // Pending changes or a lock stop the close with only an error beep.
    const bool allowChange = comp->queryAllowChange() != 0;
    const bool locked = comp->isLocked() != 0;
    DebugPrintf("FormApplication::TabControl1MouseUp: pComp->queryAllowChange(): %s\n", yesNo(allowChange));
    DebugPrintf("FormApplication::TabControl1MousrUp: pComp->isLocked(): %s\n", yesNo(locked));
    if (!allowChange || locked) {
        uiServices().errorBeep();
        updateOpenChampionship();
        return;
    }
    // No page may keep showing a competition that is about to go.
    if (pFormActiveData != nullptr) {
        pFormActiveData->hide();
        pFormActiveData = nullptr;
    }
    // Removed from the championship first, then from the tab bar, keeping both index lists
    // aligned.
    champ->removeCompetition(comp);
    TabControl1->removeSilently(index);
    TTreeViewModel& model = getTreeViewModel();
    // With no tabs left, buildMenu sees index -1 and shows only the root, which then becomes the
    // current item.
    if (TabControl1->count() == 0) {
        model.setLastSelection(-1);
        dockInformationPage("FormLogoInfo");
        updateTreeNavigator();
        setWindowCaption(QString());
        if (QTreeWidgetItem* root = TreeView1->topLevelItem(0)) {
            TreeView1->setCurrentItem(root);
        }
    } else {
        // After removal the tab bar may report no current tab, so the first one is selected
        // silently and made current in the championship to match. The pane update is posted, not
        // run at once.
        int current = TabControl1->currentIndex();
        if (current < 0) {
            current = 0;
            TabControl1->selectSilently(0);
        }
        DebugPrintf("TFormApplication::TabControl1MouseUp: TabsCount %d TabIndex %d\n", TabControl1->count(),
                    current);
        champ->setCurrentCompetition(current);
        if (_Competition* next = currentCompetition()) {
            setWindowCaption(CompetitionName(next, 256));
            int remembered = -1;
            next->getCurrentForm(&remembered);
            model.setLastSelection(remembered);
            updateTreeNavigator();
            requestDataPaneUpdate();
        } else {
            setWindowCaption(QString());
            model.setLastSelection(-1);
            dockInformationPage("FormLogoInfo");
        }
    }
    updateOpenChampionship();
}
