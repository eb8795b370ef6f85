// Writes one PNG of every window and of every navigation node over a generated championship, so the
// windows can be looked at without clicking through them. Run by scripts/screenshots.sh under Xvfb.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "abbreviations/frmglossant.h"
#include "app/about.h"
#include "app/champfolderdialog.h"
#include "app/createforms.h"
#include "app/formregistry.h"
#include "app/mainwindow/formapplication.h"
#include "app/selcompetition.h"
#include "app/splash.h"
#include "app/startup.h"
#include "forms/pastefilter_dialog.h"
#include "forms/scoresheet.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/types.h"
#include "model/scoring/result.h"
#include "platform/text/fixedfield.h"
#include "ui/qtext.h"
#include "ui/scripteduiservices.h"
#include "ui/treeviewmodel.h"
#include "views/lists/orderlist.h"
#include "views/pages/judgesforms_dialog.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listview.h"

namespace fs = std::filesystem;

namespace {

fs::path outDir;

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

void save(QWidget* widget, const std::string& name) {
    settle();
    const fs::path file = outDir / (name + ".png");
    if (!widget->grab().save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
    }
}

std::string makeCompetition(const fs::path& folder, int number, const char* name, int kind) {
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "DATA%03dB.ROL", number);
    const std::string path = (folder / fileName).string();
    createCompetitionFile(path.c_str(), "Scorvane Open 2026", "Wiesbaden", "12.-13. December 2026", name,
                          number, kind, 6);
    return path;
}

// Six skaters, five judges and the free-skating orders, and the first skater's short programme marked,
// so that the mark-input pages and the score sheet have something to show.
void addSkatersAndJudges(const std::string& path) {
    _Competition comp;
    comp.setCompFileName(path.c_str());
    if (comp.load() != 0) {
        return;
    }
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    comp.getKDA(&kda);
    comp.getCompetitorList(&tene);
    const char* const skaters[][2] = {{"Lena Hoffmann", "GER"}, {"Giulia Rossi", "ITA"},
                                      {"Ana Ferreira", "POR"},  {"Marta Puig", "ESP"},
                                      {"Chloé Martin", "FRA"},  {"Sofia Costa", "BRA"}};
    const char* const judges[][2] = {{"Judge Anders", "GER"},
                                     {"Judge Bianchi", "ITA"},
                                     {"Judge Castro", "ESP"},
                                     {"Judge Dubois", "FRA"},
                                     {"Judge Evans", "GBR"}};
    kda->PartFlags[PART_SHORT] = 1;
    kda->PartFlags[PART_LONG] = 1;
    kda->JudgeCount = 5;
    for (int j = 0; j < 5; ++j) {
        writeField(kda->Judges[j].Name, judges[j][0]);
        writeField(kda->Judges[j].Nation, judges[j][1]);
    }
    for (int n = 0; n < 6; ++n) {
        writeField(tene[n].Names[0], toAnsi(QString::fromUtf8(skaters[n][0])));
        writeField(tene[n].Nations[0], skaters[n][1]);
        tene[n].PartFlags[PART_SHORT] = 1;
        tene[n].PartFlags[PART_LONG] = 1;
        kda->SkatingOrder[PART_SHORT][n] = static_cast<int16>(n + 1);
        kda->SkatingOrder[PART_LONG][5 - n] = static_cast<int16>(n + 1);
    }
    kda->CompetitorCount = 6;
    comp.save();
    const int a[] = {52, 55, 54, 53, 56};
    const int b[] = {50, 51, 53, 52, 50};
    comp.setShortMarksA(1, 5, a);
    comp.setShortMarksB(1, 5, b);
    comp.saveShortMarks(1);
}

// A stored short-programme ranking, so that the draw of the long programme by groups has one to follow.
void addShortRanking(const std::string& path) {
    _Competition comp;
    comp.setCompFileName(path.c_str());
    if (comp.load() != 0) {
        return;
    }
    const int ranking[] = {2, 5, 1, 6, 3, 4};
    Erg result{};
    result.sorted = 1;
    result.index = 2;
    result.AnzGewLf = static_cast<int16>(std::size(ranking));
    for (size_t e = 0; e < std::size(ranking); ++e) {
        result.entries[e].skater = static_cast<int16>(ranking[e]);
        result.entries[e].place = static_cast<int16>(e + 1);
    }
    auto tov = std::make_unique<Tov>();
    comp.saveResult(2, &result, tov.get());
}

void open(TFormApplication* main, const std::string& path) {
    getChampionship()->setCompToSwitchOrLoad(path.c_str());
    main->openChosenCompetition();
}

// Every node of the tree of the current competition, one picture each.
void walkTree(TFormApplication* main, const std::string& prefix) {
    std::vector<int> ids;
    for (QTreeWidgetItemIterator it(main->findChild<QTreeWidget*>("TreeView1")); *it != nullptr; ++it) {
        ids.push_back((*it)->data(0, Qt::UserRole).toInt());
    }
    for (int id : ids) {
        main->findTreeNode(id);
        save(main, prefix + "_node_" + std::to_string(id));
    }
}

// The long programme's skating order of the current competition, as its list page shows it.
class TTVHShotsOrderList : public TTVHFormViewBitmap {
  public:
    using TTVHFormViewBitmap::TTVHFormViewBitmap;
    bool canSelect() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int) override {
        return makeListContent<lists::OrderListContent>(pComp, 3);
    }
};

// A sample list's preview: one A4 page in the picture view, scrolled to its top.
void saveListPreview() {
    auto* preview = getForms().get<TFormViewBitmap>("FormViewBitmap");
    if (preview == nullptr) {
        return;
    }
    TTVHShotsOrderList view(preview);
    view.doBefore();
    preview->resize(860, 1000);
    preview->show();
    save(preview, "FormViewBitmap_order");
    preview->hide();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scorvane_shots <output folder>\n");
        return 2;
    }
    outDir = fs::absolute(argv[1]);
    fs::create_directories(outDir);
    // The status file the program writes at its end lands beside the pictures, not in the sources.
    fs::current_path(outDir);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TScriptedUiServices ui;  // nothing waits for an answer

    const fs::path champ = outDir / "championship";
    fs::remove_all(champ);
    fs::create_directories(champ);
    LoadBuiltInTables();
    getChampionship()->setChampHome(champ.c_str());
    const std::string singles = makeCompetition(champ, 1, "Free Skating Juniors", CK_Single);
    const std::string dance = makeCompetition(champ, 2, "Solo Dance Seniors & Masters", CK_SoloDance_new);
    addSkatersAndJudges(singles);
    addShortRanking(singles);

    {
        TFormSplash splash;
        splash.setVersionInfo(SCORVANE_FILE_VERSION, __DATE__, __TIME__);
        splash.showAndPaint();
        splash.setStatusText("Loading ROLLER.INI ...");
        for (int i = 0; i < 5; ++i) {
            splash.stepIt();
        }
        save(&splash, "splash");
    }

    TFormApplication* main = CreateForms();
    main->createMenuMapping();
    if (auto* about = getForms().get<TFormAbout>("FormAbout")) {
        about->setVersionInfo(SCORVANE_FILE_VERSION, __DATE__, __TIME__);
        about->show();
        save(about, "about");
        about->hide();
    }
    for (const char* name : {"FormLogoInfo", "FormLogoBlur"}) {
        if (QWidget* page = getForms().find(name)) {
            page->resize(598, 527);
            page->show();
            save(page, name);
            page->hide();
        }
    }

    // The dialogs of the open commands, as the operator meets them.
    if (auto* select = getForms().get<TFormSelCompetition>("FormSelCompetition")) {
        select->show();
        select->StringGrid1->setCurrentCell(1, 0);
        save(select, "FormSelCompetition");
        select->hide();
    }
    if (auto* folder = getForms().get<TFormChampFldrNewNew>("FormChampFldrNewNew")) {
        folder->show();
        folder->goToPath(QString::fromStdString(champ.string()));
        for (int i = 0; i < 20; ++i) {  // the folders are read in the background
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        save(folder, "FormChampFldrNewNew");
        folder->hide();
    }
    if (QWidget* backup = getForms().find("FrmDlgBackup")) {
        backup->show();
        save(backup, "FrmDlgBackup");
        backup->hide();
    }
    if (auto* paste = getForms().get<TFormPasteFilter>("FormPasteFilter")) {
        paste->setClipboardText(
            "Lena;Hartmann;GER;free\nGiulia;Ferraro;ITA;figs+free\nMarta;Vidal Ortega;ESP;comp\n");
        if (auto* semicolon = paste->findChild<QRadioButton*>("RadioGrpFieldSelector_1")) {
            semicolon->click();
        }
        paste->show();
        save(paste, "FormPasteFilter");
        paste->hide();
        paste->setClipboardText({});
    }

    main->resize(1024, 720);
    main->show();
    save(main, "main_empty");
    open(main, singles);
    open(main, dance);
    save(main, "main_two_competitions");
    walkTree(main, "dance");
    main->findChild<QTabBar*>("TabControl1")->setCurrentIndex(0);
    save(main, "main_first_tab");
    walkTree(main, "singles");
    saveListPreview();
    if (auto* sheet = getForms().get<TFormGDS>("FormGDS")) {
        _Competition* comp = nullptr;
        getChampionship()->getCompetition(getChampionship()->findCompetition(singles.c_str()), &comp);
        sheet->updateForm(comp, 1);
        sheet->show();
        save(sheet, "FormGDS");
        sheet->hide();
    }
    if (auto* forms = getForms().get<TFormGenJudgesForms>("FormGenJudgesForms")) {
        forms->initDynamic();
        forms->fillListBoxForms();
        forms->show();
        save(forms, "FormGenJudgesForms");
        forms->hide();
    }

    // The remote links' windows, over the two open competitions.
    for (const char* name :
         {"FrmRemoteController", "FrmRemAddComp", "FrmDataInterfaceServer", "FormRollartSync"}) {
        if (QWidget* window = getForms().find(name)) {
            window->show();
            save(window, name);
            window->hide();
        }
    }

    // The set-up dialogs, over the championship folder.
    for (const char* name : {"FormNewCompetition", "FormCompRelation"}) {
        if (QWidget* window = getForms().find(name)) {
            window->show();
            save(window, name);
            window->hide();
        }
    }
    {
        // glossant's window with a few entries typed in.
        TFrmGlossant glossant;
        glossant.show();
        for (const auto& [abbrev, name] :
             {std::pair{"RSC", "Rollsportclub Wiesbaden"}, std::pair{"ERC", "Eis- und Rollsport Club"}}) {
            glossant.findChild<QLineEdit*>("TEdAbbrev")->setText(abbrev);
            glossant.findChild<QLineEdit*>("TEdLongName")->setText(name);
            glossant.TntBitBtn2Click();
        }
        save(&glossant, "glossant");
    }

    getForms().destroyAll();
    return 0;
}
