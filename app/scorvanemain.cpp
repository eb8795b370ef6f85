#include "app/scorvanemain.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "app/about.h"
#include "app/createforms.h"
#include "app/formregistry.h"
#include "app/mainwindow/formapplication.h"
#include "app/splash.h"
#include "app/startup.h"
#include "model/draw/random.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "ui/lifecycle.h"
#include "ui/slotguard.h"
#include "ui/uinotifier.h"
#include "ui/uiservices.h"

#ifndef SCORVANE_FILE_VERSION
#define SCORVANE_FILE_VERSION "1.0.0.0"
#endif

namespace {

class TStartupPacer {
  public:
    TStartupPacer(TFormSplash* splash, int pacing) : splash_(splash), pacing_(pacing) {}
    void wait(int ms) const {
        if (pacing_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms * pacing_ / 100));
        }
    }
    void step() const {
        if (splash_ != nullptr) {
            splash_->stepIt();
        }
    }
    void status(const char* text) const {
        if (splash_ != nullptr) {
            splash_->setStatusText(QString::fromLatin1(text));
        }
    }
    void repaint() const {
        if (splash_ != nullptr) {
            splash_->repaintNow();
        }
    }

  private:
    TFormSplash* splash_;
    int pacing_;
};

// Everything from the splash to the end of the message loop.
int RunWindows(TFormSplash* splash, const TRunSettings& settings) {
    const TStartupPacer pace(splash, settings.splashPacing);
    pace.status("Initializing ...");
    pace.status("Initializing (Query Scorvane Data Directory) ...");
    const std::optional<std::string> home =
        settings.dataDirectory ? settings.dataDirectory() : GetDataDirectory();
    if (home) {
        UseDataDirectory(*home);
    } else {
        showErrorBox("Can't get Scorvane Data Directory");
    }
    // Without a championship folder the remaining steps still run, and the loop ends at its first
    // turn (asked for only when the loop starts: the splash's repaints run events before that).
    const bool endAtFirstTurn = !home || settings.quitWhenLoopStarts;

    LoadBuiltInTables();
    pace.step();
    pace.status("Loading ROLLER.INI ...");
    pace.wait(45);
    pace.step();
    RunUpdater(GetProgramPath());
    pace.wait(45);
    pace.step();
    pace.wait(45);
    pace.repaint();
    LoadRollerIniFile();
    pace.step();
    pace.status("Loading ROLABK.XML...");
    pace.wait(45);
    pace.step();
    pace.wait(45);
    pace.step();
    pace.wait(45);
    pace.repaint();
    LoadAbbreviationFile();
    pace.step();
    pace.status("Creating forms ...");
    pace.wait(45);
    pace.repaint();

    TFormApplication* main = CreateForms();
    if (auto* about = getForms().get<TFormAbout>("FormAbout")) {
        about->setVersionInfo(SCORVANE_FILE_VERSION, __DATE__, __TIME__);
    }
    pace.step();
    pace.wait(20);
    pace.step();
    pace.wait(20);
    pace.repaint();
    if (settings.drawSeed) {
        seedRandom(*settings.drawSeed);
    } else {
        seedRandomFromTime();
    }
    pace.step();
    pace.wait(20);
    pace.repaint();
    pace.step();
    pace.status("Initializing ...");
    pace.status("Initializing (Menues) ...");
    main->createMenuMapping();
    pace.status("Initializing (Championship home directory) ...");
    MakeChampionshipHome();
    pace.wait(50);
    pace.step();
    pace.status("Starting Scorvane ...");
    pace.repaint();
    pace.wait(100);
    if (splash != nullptr) {
        splash->hide();
    }
    main->show();
    if (endAtFirstTurn) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QApplication::exec();
}

}  // namespace

TRunSettings RunSettingsFromEnvironment() {
    TRunSettings settings;
    if (const char* pacing = std::getenv("SCORVANE_SPLASH_PACING")) {
        settings.splashPacing = std::max(0, std::atoi(pacing));
    }
    if (const char* seed = std::getenv("SCORVANE_DRAW_SEED")) {
        const std::string text(seed);
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && errno == 0 &&
            value <= 0xFFFFFFFFull) {
            settings.drawSeed = static_cast<uint32_t>(value);
        }
    }
    return settings;
}

int ScorvaneMain(int argc, char** argv, const TRunSettings& settings) {
    const std::vector<std::string> args(argv, argv + argc);
    RunEarlyStartup(args);

    TGuardedApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Model code's message boxes look like the rest; a worker's are posted to the GUI thread.
    TUiNotifier notifier;
    int exitCode = 0;
    {
        // The splash belongs to the run, not to the form registry: it goes before the other windows.
        std::unique_ptr<TFormSplash> splash;
        try {
            splash = std::make_unique<TFormSplash>();
            splash->setVersionInfo(SCORVANE_FILE_VERSION, __DATE__, __TIME__);
            splash->showAndPaint();
            exitCode = RunWindows(splash.get(), settings);
        } catch (...) {
            showEscapedException(std::current_exception());
            exitCode = 1;
        }
        // Worker threads stop before anything they use goes away; then the windows, the last
        // created first. The championship and the status file (ROLLER.STS) follow when the
        // program's static objects are destroyed.
        RunShutdownHooks();
        getForms().destroyAll();
    }
    return exitCode;
}
