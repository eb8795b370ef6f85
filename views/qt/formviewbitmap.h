#pragma once
// The picture view: the page every list of the navigation tree docks into the data pane. It shows the
// list's A4 page as a picture and lets the operator scroll it with the arrow keys, the wheel and the
// scroll bars. One instance, created at start-up and shared by all list views, which hand it each new
// picture with showPicture.
#include <QImage>

#include "ui/datapage.h"

class QLabel;
class QScrollArea;

class TFormViewBitmap : public TDataPage {
  public:
    explicit TFormViewBitmap(QWidget* parent = nullptr);

    // Shows the picture at its full size and scrolls back to its top left corner.
    void showPicture(const QImage& picture);
    // Both scroll bars back to 0.
    void resetScroll();
    // The picture on show.
    const QImage& picture() const { return picture_; }
    // The screen resolution the list pictures are drawn for.
    int pictureDpiX() const;
    int pictureDpiY() const;

    QScrollArea* ScrollBox1;
    QLabel* Image1;

  protected:
    // Arrow keys move the picture by one scroll step, never past either end; every key sounds the
    // beep, an arrow that moves the picture once more, and a key that types a character once more.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void FormKeyDown(int key);
    void FormKeyPress();

    QImage picture_;
};
