// The main window's commands as one table: its menus and tool bar are built from it
// (formapplication.cpp); the handlers it names are in commands_*.cpp, one file per menu.
#include <optional>

#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/maincommands.h"
#include "app/pictures.h"
#include "ui/treeviewhandler.h"

namespace {
using F = TFormApplication;

// These take a QStyle only so they fit the picture column beside the StylePicture entries; the
// style is ignored.
QIcon copyPicture(const QStyle&) {
    return CopyIcon();
}
QIcon printPicture(const QStyle&) {
    return PrintIcon();
}
}  // namespace

// Each menu's enum value, object name and shown text, where "&" marks the Alt-key letter in Qt.
// The array is static, so the returned span stays valid for the whole program.
std::span<const TMainMenu> MainMenus() {
    static const TMainMenu menus[] = {
        {MainMenu::File, "File1", "&File"},   {MainMenu::Edit, "Edit1", "&Edit"},
        {MainMenu::View, "View1", "View"},    {MainMenu::Debug, "Debug1", "Debug"},
        {MainMenu::Extra, "Tools1", "Extra"}, {MainMenu::Help, "Help1", "&Help"},
    };
    return menus;
}

// The static array keeps the returned span valid for the program's lifetime. Entries that stop
// after the handler, such as Backup, leave group, state and tool button to the type's defaults.
// Tool buttons are placed by section and place, not table order. For example, Open Championship is
// first in the File menu but has place 3 in section 1, after New Competition (1) and Open
// Competition (2). Export and Import share the Exchange group. Changes/Fixes/Bugs has no handler
// and starts Disabled.
std::span<const TMainCommand> MainCommands() {
    using enum MainMenu;
    using enum CommandGroup;
    using enum CommandState;
    using enum QStyle::StandardPixmap;
    // The items of each menu in their order ({menu}: a separator line), then the tool buttons without
    // a menu item. Columns: menu, item name, item text, handler, group, state, tool button {section,
    // place, name, text, picture}.
    // clang-format off
    static const TMainCommand commands[] = {
        {File, "OpenChampionship1", "Open Championship Folder...", &F::OpenChampionship1Click,
         OpenChampionship, Normal,
         {1, 3, "ToolBtnOpenChamp", "Open Championship Folder", StylePicture<SP_DirOpenIcon>}},
        {File},
        {File, "NewCompetition1", "New Competition", &F::NewCompetition1Click, NoGroup, Normal,
         {1, 1, "ToolBtnNewComp", "New Competition", StylePicture<SP_FileIcon>}},
        {File, "OpenCompetition1", "Open Competition...", &F::OpenCompetition1Click, NoGroup, Normal,
         {1, 2, "ToolBtnOpenComp", "Open Competition", StylePicture<SP_DialogOpenButton>}},
        {File},
        {File, "Backup", "Backup...", &F::BackupClick},
        {File},
        {File, "Export1", "Export...", &F::Export1Click, Exchange},
        {File, "ExportasXLSforDiplomes1", "Export as XLS for Diplomes...", &F::ExportasXLSforDiplomes1Click},
        {File, "Import1", "Import...", &F::Import1Click, Exchange},
        {File},
        {File, "Print1", "Print...", &F::Print1Click, Print, Disabled,
         {3, 1, "ToolBtnPrint", "Print", printPicture}},
        {File},
        {File, "Forms1", "Forms...", &F::Forms1Click},
        {File},
        {File, "Exit1", "Exit", &F::Exit1Click},

        {Edit, "Copy1", "Copy", &F::Copy1Click, Copy, Disabled,
         {2, 1, "ToolBtnClpCopy", "Copy", copyPicture}},
        {Edit, "Paste1", "Paste", &F::Paste1Click, Paste, Disabled},

        {View, "LongClubNames1", "Long Club Names", &F::LongClubNames1Click, NoGroup, Checkable},
        {View, "DisplaySkatingOrderonCompetitorReport1", "Display Skating Order on Competitor Report",
         &F::DisplaySkatingOrderonCompetitorReport1Click, NoGroup, Checkable},
        {View, "DisplayTechnicalDetailsonCompetitorReport1", "Display Technical Details on Competitor Report",
         &F::DisplayTechnicalDetailsonCompetitorReport1Click, NoGroup, Checkable},

        {Debug, "ClearMarks1", "Clear Marks ...", &F::ClearMarks1Click},
        {Debug, "ClearAllMarks1", "Clear All Marks", &F::ClearAllMarks1Click},
        {Debug},
        {Debug, "ClearJury1", "Clear Jury", &F::ClearJury1Click},
        {Debug},
        {Debug, "ClearSkatingOrder1", "Clear Skating Order", &F::ClearSkatingOrder1Click},
        {Debug},
        {Debug, "SortbyNation1", "Sort by Competitors by Nation", &F::SortbyNation1Click},
        {Debug},
        {Debug, "ransferSkatingOrder1", "Transfer Skating Order ...", &F::TransferSkatingOrder1Click},

        {Extra, "TakeCompetitorback1", "Take Competitor back...", &F::TakeCompetitorback1Click},
        {Extra},
        {Extra, "DeleteCompetitor1", "Delete Competitor...", &F::DeleteCompetitor1Click},
        {Extra},
        {Extra, "RemoveCompetitorfromResult1", "Remove Competitor from Result...",
         &F::RemoveCompetitorfromResult1Click},
        {Extra},
        {Extra, "SetCompetitionRelation1", "Set Competition Relation...", &F::SetCompetitionRelation1Click},
        {Extra},
        {Extra, "CalculateResults1", "Calculate Results", &F::CalculateResults1Click},
        {Extra},
        {Extra, "RemoteController1", "Remote Controller...", &F::RemoteController1Click},
        {Extra, "RemoteDataInterface1", "Remote Data Interface...", &F::RemoteDataInterface1Click},
        {Extra},
        {Extra, "EnableRemoteDataInterface1", "Enable Remote Data Interface",
         &F::EnableRemoteDataInterface1Click, NoGroup, Checkable},
        {Extra},
        {Extra, "RollartSynchronisation1", "Rollart Synchronisation...", &F::RollartSynchronisation1Click},

        {Help, "About1", "&About...", &F::About1Click},
        {Help, "ChangesFixesBugs1", "Changes/Fixes/Bugs...", nullptr, NoGroup, Disabled},

        {NoMenu, nullptr, nullptr, &F::ToolBtnSeekClick, Seek, Normal,
         {4, 1, "ToolBtnSeek", "Seek", StylePicture<SP_FileDialogDetailedView>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnInjuredClick, Injured, Normal,
         {4, 2, "ToolBtnInjured", "Injured", StylePicture<SP_MessageBoxWarning>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvFirstClick, Move, Normal,
         {5, 1, "ToolBtnMvFirst", "First", StylePicture<SP_MediaSkipBackward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvPrevClick, Move, Normal,
         {5, 2, "ToolBtnMvPrev", "Previous", StylePicture<SP_MediaSeekBackward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvNextClick, Move, Normal,
         {5, 3, "ToolBtnMvNext", "Next", StylePicture<SP_MediaSeekForward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvLastClick, Move, Normal,
         {5, 4, "ToolBtnMvLast", "Last", StylePicture<SP_MediaSkipForward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnRefreshClick, Refresh, Normal,
         {6, 1, "ToolBtnRefresh", "Refresh", StylePicture<SP_BrowserReload>}},
    };
    // clang-format on
    return commands;
}

// Answers whether a page's handler enables a command group. Most groups ask the handler; Exchange
// is always on while a handler exists. NoGroup and OpenChampionship return nullopt, meaning the
// page has no say and the caller keeps the command's state. For example, a handler whose canPrint
// is false turns Print off.
std::optional<bool> PageEnables(CommandGroup group, TTreeViewHandler& handler) {
    switch (group) {
        case CommandGroup::Copy:
            return handler.canCopy();
        case CommandGroup::Print:
            return handler.canPrint();
        case CommandGroup::Move:
            return handler.canMove();
        case CommandGroup::Seek:
            return handler.canSeek();
        case CommandGroup::Injured:
            return handler.canInjured();
        case CommandGroup::Refresh:
            return handler.canRefresh();
        case CommandGroup::Paste:
            return handler.canPaste();
        case CommandGroup::Exchange:
            return true;
        case CommandGroup::NoGroup:
        case CommandGroup::OpenChampionship:
            break;
    }
    return std::nullopt;
}

// Picks the groups switched off when no page handler is shown: Copy, Print, Move, Seek, Injured
// and Refresh. Paste and Exchange, though PageEnables decides them when a handler exists, fall to
// false here with NoGroup and OpenChampionship, so they keep their state without a page.
bool OffWithoutPage(CommandGroup group) {
    switch (group) {
        case CommandGroup::Copy:
        case CommandGroup::Print:
        case CommandGroup::Move:
        case CommandGroup::Seek:
        case CommandGroup::Injured:
        case CommandGroup::Refresh:
            return true;
        default:
            return false;
    }
}
