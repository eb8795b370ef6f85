#pragma once
// The base of every page docked into the main window's data pane. A page is created once at start-up,
// lives until the program ends and is shown, hidden and refilled (by its handler's doBefore), never
// destroyed. It names itself and its controls by objectName so tests can find them:
//     class TFormJury : public TDataPage {
//       public:
//         TFormJury() : TDataPage("FormJury") { EdName = new QLineEdit(this);
//         EdName->setObjectName("EdName");
//                                              setActiveControl(EdName); ... }
//     };
// Its minimum size is the size it needs; the data pane scrolls when the window is smaller.
#include <QPointer>
#include <QWidget>

class TDataPage : public QWidget {
  public:
    explicit TDataPage(const QString& objectName, QWidget* parent = nullptr);
    // The control that gets the focus when the page is shown (may be null).
    QWidget* activeControl() const { return activeControl_; }
    void setActiveControl(QWidget* control) { activeControl_ = control; }

  private:
    QPointer<QWidget> activeControl_;
};
