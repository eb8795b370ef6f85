#pragma once
// The main window's commands as one table (maincommands.cpp; the handlers in commands_*.cpp): each
// row is a menu item, a tool button or both, with the handler they run. The window builds its menus,
// its tool bar and their connections from it, and enables the rows of a group together.
#include <optional>
#include <span>

#include <QIcon>
#include <QStyle>

class TFormApplication;
class TTreeViewHandler;

// The menus of the menu bar, left to right; NoMenu: a tool button only.
enum class MainMenu { NoMenu, File, Edit, View, Debug, Extra, Help };

struct TMainMenu {
    MainMenu menu;
    const char* name;   // object name
    const char* title;  // with its "&" mnemonic
};

// Commands that are enabled and disabled together.
enum class CommandGroup {
    NoGroup,
    // Follow the handler of the page on screen; disabled while no page with a handler is shown.
    Copy,
    Print,
    Move,
    Seek,
    Injured,
    Refresh,
    // Follows the page's handler too, but keeps its state while no page is shown.
    Paste,
    // Export and import: enabled whenever a page with a handler is shown; the handler decides later.
    Exchange,
    // Only while no competition is loaded.
    OpenChampionship,
};

// What the handler of the page on screen says about a group's commands; nothing for a group that
// does not follow the page.
std::optional<bool> PageEnables(CommandGroup group, TTreeViewHandler& handler);
// The groups that are disabled while no page with a handler is shown.
bool OffWithoutPage(CommandGroup group);

struct TToolButton {
    // Where it stands: the tool bar shows its sections left to right with a separator between two,
    // and the buttons of a section by place. Section 0: the command has no tool button.
    int section = 0;
    int place = 0;
    const char* name = nullptr;  // object name
    const char* text = nullptr;  // also the tip
    QIcon (*picture)(const QStyle& style) = nullptr;
};

// A tool-button picture of the style.
template <QStyle::StandardPixmap picture>
QIcon StylePicture(const QStyle& style) {
    return style.standardIcon(picture);
}

// How a menu item starts.
enum class CommandState { Normal, Disabled, Checkable };

struct TMainCommand {
    MainMenu menu = MainMenu::NoMenu;
    const char* name = nullptr;  // the menu item's object name; null: a separator line in menu
    const char* text = nullptr;  // the menu item's text, with its "&" mnemonic
    void (TFormApplication::*handler)() = nullptr;  // null: the item does nothing
    CommandGroup group = CommandGroup::NoGroup;
    CommandState state = CommandState::Normal;
    TToolButton button = {};
    const char* shortcut = nullptr;
};

std::span<const TMainMenu> MainMenus();
std::span<const TMainCommand> MainCommands();
