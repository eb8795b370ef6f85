#pragma once
// The program's windows over a temporary championship folder, for the main-window tests: every form
// created as at start-up, the navigation model filled, a scripted UI double, and a test page with a
// recording handler that a test may put on a node.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include "app/mainwindow/formapplication.h"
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

// A script for the competition selection dialog: shows it and chooses the row of that file name
// with OK (Cancel when the grid has no such row).
TScriptedUiServices::ModalScript ChooseCompetitionFile(const std::string& fileName);

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes DATA<number>B.ROL into the folder.
    std::string makeCompetition(int number, const char* name, int kind);
    // Opens a competition file of the folder through the Open Competition command.
    void open(const std::string& path);
    _Competition* competition(int index) const;
    // Puts the test page with its handler on a node id.
    void mapTestPage(int id);
    QStringList topLevelCaptions() const;

    // The window's controls by their object names, as the operator's tools find them; a missing one
    // fails the test.
    template <class T>
    T* control(const char* name) const {
        if (T* found = main_->findChild<T*>(QString::fromLatin1(name))) {
            return found;
        }
        throw std::logic_error(std::string("the main window has no control ") + name);
    }
    QTabBar* tabs() const { return control<QTabBar>("TabControl1"); }
    QTreeWidget* tree() const { return control<QTreeWidget>("TreeView1"); }
    QTimer* timer() const { return control<QTimer>("Timer1"); }
    QAction* command(const char* name) const { return control<QAction>(name); }

    std::string folder_;
    TScriptedUiServices ui_;
    TFormApplication* main_ = nullptr;
    std::unique_ptr<TDataPage> page_;
    TRecordingHandler handler_;
};
