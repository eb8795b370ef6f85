/*
 * Turns keys, clicks and focus changes on a mark edit into calls on its owner, and blocks every
 * other way of changing the text. markCommandOfKey looks a key up in kKeyTable, and
 * markCharacterOfKey accepts one printable ASCII character. keyPressEvent tries the command first
 * and the character second. The owner's mark cells write text, caret, focus, visibility and
 * enabled state back through the TMarkEditPort methods. TMarkLabel gives a judge's QLabel the same
 * kind of port for showing and hiding.
 */
#include "forms/markinput_edit.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/slotguard.h"

namespace {

// One row of the key table: a key, the modifiers it needs and the command it gives.
struct KeyRow {
    int key;
    Qt::KeyboardModifiers modifiers;  // exactly these (Shift and keypad aside for the plain keys)
    MarkCommand command;
};

// Backspace moves left: a mark is overwritten, never shortened.
const KeyRow kKeyTable[] = {
    {Qt::Key_Backspace, Qt::NoModifier, MarkCommand::Left},
    {Qt::Key_Left, Qt::NoModifier, MarkCommand::Left},
    {Qt::Key_Right, Qt::NoModifier, MarkCommand::Right},
    {Qt::Key_Up, Qt::NoModifier, MarkCommand::Up},
    {Qt::Key_Down, Qt::NoModifier, MarkCommand::Down},
    {Qt::Key_Home, Qt::NoModifier, MarkCommand::FirstField},
    {Qt::Key_End, Qt::NoModifier, MarkCommand::LastField},
    {Qt::Key_Return, Qt::NoModifier, MarkCommand::Save},
    {Qt::Key_Enter, Qt::NoModifier, MarkCommand::Save},
    {Qt::Key_Escape, Qt::NoModifier, MarkCommand::Escape},
    {Qt::Key_Y, Qt::ControlModifier, MarkCommand::ClearLine},
    {Qt::Key_Y, Qt::AltModifier, MarkCommand::ClearAll},
};

// Modifiers that still let a key type a character; any other held modifier means no character.
constexpr Qt::KeyboardModifiers kTypingModifiers = Qt::ShiftModifier | Qt::KeypadModifier;

}  // namespace

MarkCommand markCommandOfKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is dropped, so the keypad's Enter and arrows match the same rows as the main
    // keys.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    for (const KeyRow& row : kKeyTable) {
        if (row.key != key) {
            continue;
        }
        // Rows without a modifier also match with Shift held, so Shift+Left still moves left. Rows
        // with a modifier need exactly that one: Ctrl+Y clears the line, while Ctrl+Shift+Y
        // matches no row and gives None.
        if (row.modifiers == Qt::NoModifier ? (held & ~Qt::ShiftModifier) == Qt::NoModifier
                                            : held == row.modifiers) {
            return row.command;
        }
    }
    return MarkCommand::None;
}

char markCharacterOfKey(const QString& text, Qt::KeyboardModifiers modifiers) {
    // Ctrl, Alt or Meta held, or a text of more or fewer than one character, gives no character.
    if ((modifiers & ~kTypingModifiers) != Qt::NoModifier || text.size() != 1) {
        return 0;
    }
    const char16_t c = text.at(0).unicode();
    // Only printable ASCII passes; control characters and anything beyond ASCII give 0.
    return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : 0;
}

TMarkEdit::TMarkEdit(const QString& objectName, QWidget* parent) : QLineEdit(parent) {
    setObjectName(objectName);
    // Four characters: two digits, the comma and one digit, shown as placeholders until marks are
    // loaded.
    setMaxLength(4);
    setText(QStringLiteral("__,_"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    // Input methods are switched off so composed text never reaches the edit; inputMethodEvent
    // also ignores anything that still comes.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAlignment(Qt::AlignCenter);
}

void TMarkEdit::setMarkText(const std::string& text) {
    // setText moves the caret to the end, so an unchanged text is not set again and the caret
    // stays where the cells put it.
    if (QLineEdit::text() != QString::fromLatin1(text)) {
        setText(QString::fromLatin1(text));
    }
}

void TMarkEdit::setCaret(int position) {
    deselect();
    setCursorPosition(position);
}

int TMarkEdit::caret() const {
    return cursorPosition();
}

void TMarkEdit::takeFocus() {
    if (!hasFocus()) {
        // OtherFocusReason keeps focusInEvent from treating this as a Tab.
        setFocus(Qt::OtherFocusReason);
    }
}

void TMarkEdit::setShown(bool shown) {
    setVisible(shown);
}

void TMarkEdit::setActive(bool enabled) {
    setEnabled(enabled);
}

bool TMarkEdit::event(QEvent* e) {
    // The table's keys are the marks' own: no action or mnemonic of the window may take them first.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (markCommandOfKey(key->key(), key->modifiers()) != MarkCommand::None) {
            // Accepting the override makes Qt deliver the key to this edit as a key press instead
            // of firing a shortcut.
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TMarkEdit::keyPressEvent(QKeyEvent* e) {
    e->accept();  // the edit itself never handles a key
    // An edit without an owner swallows every key and does nothing.
    if (owner_ == nullptr) {
        return;
    }
    const MarkCommand cmd = markCommandOfKey(e->key(), e->modifiers());
    // Commands win over characters, so Return never reaches markCharacterOfKey.
    slotGuard([&] {
        if (cmd != MarkCommand::None) {
            owner_->markCommand(this, cmd);
        } else if (const char ch = markCharacterOfKey(e->text(), e->modifiers()); ch != 0) {
            owner_->markCharacter(this, ch);
        }
    });
}

void TMarkEdit::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

void TMarkEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    deselect();  // a focus by Tab selects the whole text, which the next digit would replace
    // A click is handled in mousePressEvent and takeFocus is not a Tab, so only Tab and Backtab
    // report to the owner.
    if (owner_ != nullptr && (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)) {
        slotGuard([&] { owner_->markTabbedInto(this); });
    }
}

void TMarkEdit::mousePressEvent(QMouseEvent* e) {
    e->accept();
    // The base press is never called, so no selection starts and a middle click pastes nothing; a
    // disabled edit ignores the click.
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    takeFocus();
    // The caret is put under the click before the owner is told, so markClicked finds it there.
    setCaret(cursorPositionAt(e->position().toPoint()));
    if (owner_ != nullptr) {
        slotGuard([&] { owner_->markClicked(this); });
    }
}

void TMarkEdit::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

void TMarkEdit::mouseMoveEvent(QMouseEvent* e) {
    // Accepted without the base class, so dragging cannot select text.
    e->accept();
}

void TMarkEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click places the caret like a single click instead of selecting a word.
    mousePressEvent(e);
}

void TMarkEdit::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

void TMarkEdit::dragEnterEvent(QDragEnterEvent* e) {
    // Ignored, so nothing can be dropped into a mark.
    e->ignore();
}

void TMarkEdit::dragMoveEvent(QDragMoveEvent* e) {
    e->ignore();
}

void TMarkEdit::dropEvent(QDropEvent* e) {
    e->ignore();
}

void TMarkEdit::inputMethodEvent(QInputMethodEvent* e) {
    e->ignore();
}

void TMarkLabel::setShown(bool shown) {
    label_->setVisible(shown);
}
