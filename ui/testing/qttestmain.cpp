// The main of every Qt test program: the same headless environment for all of them, so pages look the
// same on every machine and nothing waits for an operator.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include "ui/scripteduiservices.h"
#include "ui/slotguard.h"
#include "ui/testing/qttestenv.h"

namespace {
std::filesystem::path tempHome;
}

const std::filesystem::path& qtTestHome() {
    return tempHome;
}

int main(int argc, char** argv) {
    char pattern[] = "/tmp/scorvane-qt-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        return 2;
    }
    tempHome = made;
    std::filesystem::create_directories(tempHome / "Documents");
    setenv("HOME", tempHome.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (tempHome / "Documents").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tempHome / ".config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_PLATFORMTHEME", "", 1);
    setenv("LC_ALL", "C.UTF-8", 1);

    int result = 0;
    {
        TGuardedApplication app(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(qtTestFont());
        // Anything a test did not script gets the safe answer instead of a real, blocking dialog.
        TScriptedUiServices fallback;
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(tempHome, ignored);
    return result;
}

QFont qtTestFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    return font;
}
