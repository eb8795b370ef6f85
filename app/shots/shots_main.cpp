// Writes one PNG of every window and of every navigation node over a generated championship, so the
// windows can be looked at without clicking through them. Run by scripts/screenshots.sh under Xvfb.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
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
#include "forms/models/jury_model.h"
#include "forms/models/markcells_entry.h"
#include "forms/models/modcompetition.h"
#include "forms/models/modcompparts.h"
#include "forms/models/modfignames.h"
#include "forms/models/modorderallauto.h"
#include "forms/models/modorderauto.h"
#include "forms/models/modordersource_competition.h"
#include "forms/models/modskater.h"
#include "forms/pastefilter_dialog.h"
#include "forms/scoresheet.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/draw/random.h"
#include "model/file/driver.h"
#include "model/records/types.h"
#include "ui/qtext.h"
#include "ui/scripteduiservices.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "views/lists/orderlist.h"
#include "views/pages/judgesforms_dialog.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listview.h"

namespace fs = std::filesystem;

namespace {

fs::path outDir;
constexpr int kRichTextNode = 89;
constexpr int kWholeDrawNode = 18;  // Skating Order > All (Auto) of the singles' tree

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

// ---- The championship ------------------------------------------------------------------------------
// Both competitions are built as an operator builds them: through the edit models of the set-up pages,
// the program's draws, the marks road of the mark-input page and the program's own calculation. No
// header field, order, mark sum or result is written here by hand, so every list agrees with its marks.

constexpr int kJudges = 5;
constexpr uint32_t kDrawSeed = 20261212;  // the same draws, and so the same pictures, on every run

struct Person {
    const char* name;
    const char* nation;
};

struct Entrant {
    Person skater;
    Person partner;    // empty for a single skater
    const char* club;  // the abbreviation the draws by association read: four characters at most
};

const Person kReferee{"Helga Brandt", "GER"};
const Person kAssistant{"Paolo Ricci", "ITA"};
const Person kJudgePanel[kJudges] = {
    {"Anders Nilsson", "SWE"}, {"Beatrice Conti", "ITA"}, {"Carmen Ortiz", "ESP"},
    {"Didier Lambert", "FRA"}, {"Eleanor Hughes", "GBR"},
};

// Marks in tenths: each competitor's level in a part, each judge a little above or below it, so that
// the judges do not agree on every place and the tables of victories have something to weigh.
struct Levels {
    int a;  // the figures or compulsory dances, or the first mark of a programme
    int b;  // the second mark of a programme
};

int judgeMark(int level, int competitor, int judge, int element) {
    uint32_t x = static_cast<uint32_t>(competitor * 7919 + judge * 104729 + element * 31);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    const int spread = static_cast<int>(x % 7) - 3;
    return std::clamp(level + spread, 0, 100);
}

struct Skater {
    Entrant entrant;
    Levels compulsory;
    Levels shortPart;
    Levels longPart;
};

const Skater kSingles[] = {
    {{{"Lena Hoffmann", "GER"}, {}, "RSCW"}, {78, 0}, {80, 78}, {83, 81}},
    {{{"Giulia Rossi", "ITA"}, {}, "ASDP"}, {72, 0}, {84, 85}, {82, 84}},
    {{{"Ana Ferreira", "POR"}, {}, "CPL"}, {81, 0}, {74, 74}, {76, 75}},
    {{{"Marta Puig", "ESP"}, {}, "CPV"}, {69, 0}, {77, 76}, {79, 80}},
    {{{"Chloé Martin", "FRA"}, {}, "RCN"}, {75, 0}, {71, 73}, {72, 74}},
    {{{"Sofia Costa", "BRA"}, {}, "CRS"}, {66, 0}, {69, 66}, {70, 68}},
    {{{"Emma Schäfer", "GER"}, {}, "ERCF"}, {73, 0}, {79, 79}, {78, 78}},
};

const Skater kCouples[] = {
    {{{"Sara Bianchi", "ITA"}, {"Marco Ferri", "ITA"}, "ASDR"}, {82, 0}, {84, 85}, {86, 87}},
    {{{"Laura Gómez", "ESP"}, {"Pablo Ruiz", "ESP"}, "CPO"}, {79, 0}, {80, 82}, {81, 83}},
    {{{"Julia Weber", "GER"}, {"Tim Krause", "GER"}, "RSVB"}, {76, 0}, {78, 77}, {79, 78}},
    {{{"Inês Sousa", "POR"}, {"Rui Matos", "POR"}, "HCT"}, {80, 0}, {77, 79}, {80, 79}},
    {{{"Camille Roux", "FRA"}, {"Hugo Blanc", "FRA"}, "RCL"}, {71, 0}, {73, 72}, {74, 75}},
    {{{"Valentina Díaz", "ARG"}, {"Tomás Acosta", "ARG"}, "CBA"}, {74, 0}, {72, 74}, {71, 72}},
};

// Windows-1252, as the records and the edit models hold texts.
std::string ansi(const char* utf8) {
    return toAnsi(QString::fromUtf8(utf8));
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "scorvane_shots: %s\n", what.c_str());
    std::exit(1);
}

void saveOrFail(_Competition& comp, const char* what) {
    if (comp.save() != ROLDRV_OK) {
        fail(std::string("could not save the ") + what);
    }
}

std::string competitionPath(const fs::path& folder, int number) {
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "DATA%03dB.ROL", number);
    return (folder / fileName).string();
}

// File > New Competition, then the details and components pages.
void createCompetition(_Competition& comp, const std::string& path, int number, const char* name, int kind,
                       int compulsoryElements) {
    if (!createCompetitionFile(path.c_str(), "Scorvane Open 2026", "Wiesbaden", "12.-13. December 2026", name,
                               number, kind, 6)) {
        fail("could not create " + path);
    }
    comp.setCompFileName(path.c_str());
    if (comp.load() != ROLDRV_OK) {
        fail("could not load " + path);
    }
    cModCompetition details;
    details.load(&comp);
    details.setCompetitionId(number);
    details.save(&comp);

    cModCompParts parts;
    parts.load(&comp);
    parts.setNumberOfFigures(compulsoryElements);
    parts.setPartActive(PART_SHORT, true);
    parts.setPartActive(PART_LONG, true);
    parts.setFactor(PART_COMPULSORY, 1, 1);
    parts.setFactor(PART_SHORT, 1, 1);
    parts.setFactor(PART_LONG, 2, 1);
    if (!parts.isValid()) {
        fail("the components of " + path + " are not valid");
    }
    parts.save(&comp);
    saveOrFail(comp, "components");
}

// The singles skate a federation's figure group; its "a only" figures start on the right foot.
void chooseFigures(_Competition& comp, const char* group) {
    const cFigGroupTemplates& templates = cFigGroupTemplates::instance();
    cModFigNames names;
    names.load(&comp);
    for (int entry = 0; entry < templates.getCount(); ++entry) {
        char origin[cFigGroupTemplates::kOriginSize] = {};
        char title[cFigGroupTemplates::kTitleSize] = {};
        templates.getTitle(entry, origin, sizeof origin, title, sizeof title);
        if (std::strcmp(title, group) != 0) {
            continue;
        }
        for (int slot = 0; slot < templates.getFigureCount(entry); ++slot) {
            int number = 0;
            byte aOnly = 0;
            templates.getFigure(entry, slot, &number, &aOnly);
            names.setFigure(slot, number);
            names.setFoot(slot, aOnly ? 'r' : ' ');
        }
        names.save(&comp);
        saveOrFail(comp, "figures");
        return;
    }
    fail(std::string("no figure group ") + group);
}

// The couples' compulsory dances and their style dance, by id in the program's name stores.
void chooseDances(_Competition& comp, std::initializer_list<int> dances, int styleDance) {
    cModFigNames names;
    names.load(&comp);
    int slot = 0;
    for (int id : dances) {
        names.setFigure(slot++, std::min(id, getMaxCompulsoryDanceId()));
    }
    names.setDance(std::min(styleDance, getMaxCouplesStyleDanceId()));
    names.save(&comp);
    saveOrFail(comp, "dances");
}

// The competitors page: each entrant typed in, entered for every part.
template <size_t N>
void enterCompetitors(_Competition& comp, const Skater (&skaters)[N]) {
    cModSkater model;
    model.load(&comp);
    model.setCount(static_cast<int>(N));
    for (size_t i = 0; i < N; ++i) {
        const Entrant& e = skaters[i].entrant;
        const int index = static_cast<int>(i);
        model.setName(index, 0, ansi(e.skater.name).c_str(), e.skater.nation);
        if (e.partner.name != nullptr) {
            model.setName(index, 1, ansi(e.partner.name).c_str(), e.partner.nation);
        }
        model.setAssociation(index, e.club);
        model.setParts(index, 1, 1);
    }
    model.save(&comp);
    saveOrFail(comp, "competitors");
}

// The jury page: referee, assistant and five judges.
void enterJury(_Competition& comp) {
    tsJury jury;
    jury.judgeCount = kJudges;
    jury.referee = {ansi(kReferee.name), kReferee.nation};
    jury.assistant = {ansi(kAssistant.name), kAssistant.nation};
    for (int j = 0; j < kJudges; ++j) {
        jury.judges[j] = {ansi(kJudgePanel[j].name), kJudgePanel[j].nation};
    }
    if (!storeJury(&comp, jury)) {
        fail("the jury was refused");
    }
    saveOrFail(comp, "jury");
}

// The whole-competition draw of one part (0..2), nations drawn first as the page does.
void drawWholePart(_Competition& comp, int part) {
    CompetitionOrderSource source(&comp);
    cModOrderAutoAll model;
    model.load(&source);
    model.setSelectedPart(part);
    model.collectNations();
    model.drawNations();
    if (!model.drawOrderOfSkaters() || !model.isComplete()) {
        fail("the draw of part " + std::to_string(part + 1) + " failed: " + model.getLastError());
    }
    model.save(&source);
    saveOrFail(comp, "skating order");
}

// The long part's draw by groups, following the ranking of the parts before it.
void drawLongByGroups(_Competition& comp) {
    CompetitionOrderSource source(&comp);
    cModOrderAuto model;
    model.load(&source, 3);
    model.buildGroups();
    if (!model.drawGroups() || !model.isComplete()) {
        fail("the draw by groups failed: " + model.getLastError());
    }
    model.save(&source);
    saveOrFail(comp, "skating order by groups");
}

// The mark-input page of one part: every competitor's marks stored in skating order, each set summed
// and saved as Enter does, then the part's results calculated as when the operator leaves the page.
template <size_t N>
void skatePart(_Competition& comp, const Skater (&skaters)[N], Segment part, int elements) {
    tsKda* kda = nullptr;
    comp.getKDA(&kda);
    markEntryInProgress(&comp, part);
    for (size_t position = 0; position < N; ++position) {
        // Every element of the compulsory part is skated in its one order; a short dance without an
        // order of its own would follow the compulsory order, as the mark-input page proposes.
        const int orderPart = kda->SkatingOrder[part][0] != 0 ? part : PART_COMPULSORY;
        const int competitor = kda->SkatingOrder[orderPart][position];
        if (competitor < 1 || competitor > static_cast<int>(N)) {
            fail("no complete skating order for part " + std::to_string(segmentNumber(part)));
        }
        const Skater& s = skaters[competitor - 1];
        const Levels& level = part == PART_COMPULSORY ? s.compulsory
                              : part == PART_SHORT    ? s.shortPart
                                                      : s.longPart;
        for (int element = 1; element <= elements; ++element) {
            int a[kJudges];
            int b[kJudges];
            for (int j = 0; j < kJudges; ++j) {
                a[j] = judgeMark(level.a, competitor, j, 10 * part + element);
                b[j] = judgeMark(level.b, competitor, j, 10 * part + element + 5);
            }
            if (storeMarkEntry(&comp, part, competitor, element, kJudges, a,
                               part == PART_COMPULSORY ? nullptr : b) != 0) {
                fail("the marks could not be saved");
            }
        }
    }
    comp.clearMII();
}

// A whole competition day: set-up, the compulsory draw and marks, the short part drawn and marked, the
// long part drawn by groups after the ranking so far and marked.
template <size_t N>
void holdCompetition(const std::string& path, int number, const char* name, int kind, int elements,
                     const Skater (&skaters)[N], const std::function<void(_Competition&)>& chooseElements) {
    _Competition comp;
    createCompetition(comp, path, number, name, kind, elements);
    chooseElements(comp);
    enterCompetitors(comp, skaters);
    enterJury(comp);
    drawWholePart(comp, PART_COMPULSORY);
    skatePart(comp, skaters, PART_COMPULSORY, elements);
    drawWholePart(comp, PART_SHORT);
    skatePart(comp, skaters, PART_SHORT, 1);
    drawLongByGroups(comp);
    skatePart(comp, skaters, PART_LONG, 1);
}

void open(TFormApplication* main, const std::string& path) {
    getChampionship()->setCompToSwitchOrLoad(path.c_str());
    main->openChosenCompetition();
}

// Why a node shows the placeholder page instead of one of its own.
std::string placeholderReason(QTreeWidgetItem* item, int id) {
    if (item->childCount() > 0) {
        return "a group node";
    }
    QWidget* page = nullptr;
    TTreeViewHandler* handler = nullptr;
    getTreeViewModel().get(id, &page, &handler);
    if (page == nullptr) {
        return "no page belongs to this node";
    }
    return "its page has no such element in this competition";
}

// The nodes of every walked tree that showed the placeholder, one line each, for the script to print.
std::vector<std::string> placeholders;
int nodesWithPage = 0;

// Every node of the tree of the current competition, one picture each.
void walkTree(TFormApplication* main, const std::string& prefix) {
    std::vector<std::pair<int, std::string>> nodes;
    for (QTreeWidgetItemIterator it(main->findChild<QTreeWidget*>("TreeView1")); *it != nullptr; ++it) {
        nodes.emplace_back((*it)->data(0, Qt::UserRole).toInt(), (*it)->text(0).toStdString());
    }
    for (const auto& [id, caption] : nodes) {
        QTreeWidgetItem* item = main->findTreeNode(id);
        const std::string name = prefix + "_node_" + std::to_string(id);
        save(main, name);
        if (item != nullptr &&
            main->statusText().startsWith(QStringLiteral("No Form for this selected node"))) {
            placeholders.push_back(name + " \"" + caption + "\": " + placeholderReason(item, id));
        } else {
            ++nodesWithPage;
        }
    }
}

void writePlaceholders() {
    const fs::path file = outDir / "placeholders.txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
        return;
    }
    std::fprintf(out, "%d nodes show a page; %zu show \"This page is currently not available\":\n",
                 nodesWithPage, placeholders.size());
    for (const std::string& line : placeholders) {
        std::fprintf(out, "  %s\n", line.c_str());
    }
    std::fclose(out);
}

// The whole-competition draw page shows nothing until a part is chosen: one more picture with the
// first part chosen, as the operator's choice arrives, so its nations and skaters show drawn. Nothing
// is saved.
void saveWholeDrawInUse(TFormApplication* main, const std::string& name) {
    if (main->findTreeNode(kWholeDrawNode) == nullptr) {
        return;
    }
    auto* part = main->findChild<QComboBox*>("ComboBxPart");
    if (part == nullptr || part->count() == 0) {
        return;
    }
    part->setCurrentIndex(0);
    emit part->activated(0);
    save(main, name);
}

// The rich-text page of the current competition: its first start list as the copy makes it. No tree
// node leads to it, so it is shown on its own, at the size of the data pane.
void saveRichText(const std::string& name) {
    QWidget* page = nullptr;
    TTreeViewHandler* handler = nullptr;
    getTreeViewModel().get(kRichTextNode, &page, &handler);
    if (page == nullptr || handler == nullptr) {
        std::fprintf(stderr, "no rich-text page\n");
        return;
    }
    handler->doBefore();
    page->resize(820, 680);
    page->show();
    save(page, name);
    page->hide();
}

// The long programme's skating order of the current competition, as its list page shows it.
class TTVHShotsOrderList : public TTVHFormViewBitmap {
  public:
    using TTVHFormViewBitmap::TTVHFormViewBitmap;
    bool canSelect() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int) override {
        return makeListContent<lists::OrderListContent>(pComp, PART_LONG);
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
    seedRandom(kDrawSeed);
    const std::string singles = competitionPath(champ, 1);
    const std::string dance = competitionPath(champ, 2);
    holdCompetition(singles, 1, "Free Skating Juniors", CK_Single, 4, kSingles,
                    [](_Competition& comp) { chooseFigures(comp, "CERS Youth Grp. 1"); });
    holdCompetition(dance, 2, "Couples Dance Seniors", CK_Dance_new, 3, kCouples, [](_Competition& comp) {
        chooseDances(comp, {2, 5, 8}, 1);
    });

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

    // Wide enough for the widest list beside the tree, the square table of victories (297 mm), so no
    // list is cut on the right.
    main->resize(1480, 920);
    main->show();
    save(main, "main_empty");
    open(main, singles);
    open(main, dance);
    save(main, "main_two_competitions");
    walkTree(main, "dance");
    saveRichText("dance_richtext");
    main->findChild<QTabBar*>("TabControl1")->setCurrentIndex(0);
    save(main, "main_first_tab");
    walkTree(main, "singles");
    saveWholeDrawInUse(main, "singles_node_18_part_chosen");
    saveRichText("singles_richtext");
    writePlaceholders();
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
