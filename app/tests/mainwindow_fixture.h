#pragma once
// The program's windows over a temporary championship folder, for the main-window tests: every form
// created as at start-up, the navigation model filled, a scripted UI double, and a test page with a
// recording handler that a test may put on a node.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/formapplication.h"
#include "ui/datapage.h"
#include "ui/scripteduiservices.h"
#include "ui/treeviewhandler.h"

class _Competition;

struct TRecordingHandler : TTreeViewHandler {
    int before = 0;
    int after = 0;
    int discards = 0;
    bool selectable = true;
    void doBefore() override { ++before; }
    void doAfter() override { ++after; }
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override { return selectable; }
    bool canCopy() override { return true; }
    void doDiscard() override { ++discards; }
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes DATA<number>B.ROL into the folder and answers the next open-file dialog with it.
    std::string makeCompetition(int number, const char* name, int kind);
    // Opens a competition file through the Open Competition command.
    void open(const std::string& path);
    _Competition* competition(int index) const;
    // Puts the test page with its handler on a node id.
    void mapTestPage(int id);
    QStringList topLevelCaptions() const;

    std::string folder_;
    TScriptedUiServices ui_;
    TFormApplication* main_ = nullptr;
    std::unique_ptr<TDataPage> page_;
    TRecordingHandler handler_;
};
