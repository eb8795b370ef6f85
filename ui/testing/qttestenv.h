#pragma once
// What the shared Qt test main (ui/testing/qttestmain.cpp) sets up for every Qt test program:
// offscreen platform, no platform theme, LC_ALL=C.UTF-8, a temporary HOME with an empty Documents
// folder (XDG_DOCUMENTS_DIR), the Fusion style, one fixed application font, a TGuardedApplication and a
// fallback TScriptedUiServices that gives every unscripted question the safe answer. A test program
// links ui_test_main (scorvane_add_qt_tests does) and writes plain TEST()s; it may install its own
// TScriptedUiServices on top.
#include <filesystem>

#include <QFont>

// The temporary home folder of this test run (removed at its end).
const std::filesystem::path& qtTestHome();
// The one application font of the tests.
QFont qtTestFont();
