#pragma once
// The edit of one judge's mark. It never edits its own text: every key, click and focus change is
// handed to its owner (the mark-input page), whose mark cells rewrite text and caret. Nothing else may
// change a mark either: no context menu, drag and drop, middle-click paste, mouse selection or input
// method; a click only places the caret.
#include <QLineEdit>

#include "forms/models/markcells.h"

class QLabel;
class TMarkEdit;

// The page's side of the edits.
class TMarkEditOwner {
  public:
    virtual ~TMarkEditOwner() = default;
    virtual void markCommand(TMarkEdit* pEdit, MarkCommand cmd) = 0;
    virtual void markCharacter(TMarkEdit* pEdit, char ch) = 0;
    // A click placed the caret; the edit is to become current there.
    virtual void markClicked(TMarkEdit* pEdit) = 0;
    // The focus came by Tab or Backtab; the edit is to become current on its first digit.
    virtual void markTabbedInto(TMarkEdit* pEdit) = 0;
};

// The key table: what a key with its modifiers means to the mark cells; None for keys that type a
// character or nothing at all.
MarkCommand markCommandOfKey(int key, Qt::KeyboardModifiers modifiers);
// The character a key types into a mark, 0 for none: only keys without modifiers other than Shift and
// keypad type (Shift+digit on some layouts; Alt+Y must not type "y").
char markCharacterOfKey(const QString& text, Qt::KeyboardModifiers modifiers);

class TMarkEdit : public QLineEdit, public TMarkEditPort {
  public:
    explicit TMarkEdit(const QString& objectName, QWidget* parent = nullptr);
    void setOwner(TMarkEditOwner* pOwner) { owner_ = pOwner; }

    // TMarkEditPort
    void setMarkText(const std::string& text) override;
    void setCaret(int position) override;
    int caret() const override;
    void takeFocus() override;
    void setShown(bool shown) override;
    void setActive(bool enabled) override;

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

  private:
    TMarkEditOwner* owner_ = nullptr;
};

// A judge label as the mark cells see it.
class TMarkLabel : public TMarkLabelPort {
  public:
    explicit TMarkLabel(QLabel* pLabel) : label_(pLabel) {}
    void setShown(bool shown) override;

  private:
    QLabel* label_;
};
