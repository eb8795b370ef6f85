#pragma once
// The abbreviation manager's window in a scratch world, for the tests that drive it as an operator
// would: a folder named by ROLLER_HOME, an empty current folder, and the helpers they share.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "abbreviations/frmglossant.h"
#include "platform/sys/testing/asuser.h"
#include "ui/scripteduiservices.h"

namespace fs = std::filesystem;

inline std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An abbreviation file of n club entries, as another tool may write it.
inline std::string manyEntries(int n) {
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n";
    for (int i = 0; i < n; ++i) {
        file += "<entity type=\"CLUB\" locale=\"GER\"><short>C" + std::to_string(i) + "</short></entity>\r\n";
    }
    return file + "</abbreviations>\r\n";
}

// The boxes shown, one line each: "caption: text".
inline std::string boxLines(const TScriptedUiServices& ui) {
    std::string boxes;
    for (const auto& box : ui.shownOf(TScriptedUiServices::Kind::Message)) {
        boxes += box.caption.toStdString() + ": " + box.text.toStdString() + "\n";
    }
    return boxes;
}

// Empties a folder, leaving it in place (the current folder must stay the one the test stands in).
inline void emptyFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

// A folder named by ROLLER_HOME holding the abbreviation file, and an empty current folder, so that
// LocateFile finds exactly this file.
class GlossantWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/glossant-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "cwd");
        savedCwd_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        ::setenv("ROLLER_HOME", (root_ / "home").c_str(), 1);
        file_ = root_ / "home" / "ROLABBRV.XML";
    }
    void TearDown() override {
        fs::current_path(savedCwd_);
        ::unsetenv("ROLLER_HOME");
        fs::remove_all(root_);
    }

    // Writes the file through the store's own writer.
    void writeEntries(const std::vector<std::array<const char16_t*, 6>>& entries, const fs::path& path) {
        cGlossant store;
        for (const auto& e : entries) {
            ASSERT_TRUE(AddAbbreviation(&store, e[0], e[1], e[2], e[3], e[4], e[5]));
        }
        ASSERT_TRUE(SaveAbbreviations(&store, path.string()));
    }

    QString cell(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QTableWidget* grid() const { return window_.findChild<QTableWidget*>("TntStringGrid1"); }
    QLineEdit* edit(const char* name) const { return window_.findChild<QLineEdit*>(name); }
    QPushButton* button() const { return window_.findChild<QPushButton*>("TntBitBtn2"); }
    void type(const char* name, const QString& text) {
        edit(name)->setText(text);
        window_.TEdChange();
    }
    void clickRow(int row) {
        grid()->setCurrentCell(row, 0);
        window_.TntStringGrid1Click();
    }

    // Load with PATH naming only folder, where LocateFile then finds the file, as an installed one.
    void loadAlongPath(const fs::path& folder) {
        const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ::setenv("PATH", folder.c_str(), 1);
        window_.Open1Click();
        ::setenv("PATH", path.c_str(), 1);
    }
    // Save (or command) run as an operator's account, who may write every folder of the test but the
    // installation (root_/install); the boxes it showed, one line each.
    std::string saveAsOperator(const TScriptedUiServices& ui,
                               void (TFrmGlossant::*command)() = &TFrmGlossant::Save1Click) {
        using fs::perms;
        fs::permissions(root_, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                   perms::others_exec);
        for (const auto& folder : fs::directory_iterator(root_)) {
            if (folder.is_directory() && folder.path().filename() != "install") {
                fs::permissions(folder.path(), perms::all);
            }
        }
        fs::permissions(root_ / "install", perms::owner_write | perms::group_write | perms::others_write,
                        fs::perm_options::remove);
        const std::string shown = RunAsOtherUser([&] {
            (window_.*command)();
            return boxLines(ui);
        });
        fs::permissions(root_ / "install", perms::owner_write, fs::perm_options::add);
        return shown;
    }

    fs::path root_;
    fs::path file_;
    TFrmGlossant window_;

  private:
    fs::path savedCwd_;
};
