/*
 * Checks the splash screen, the About window and the two logo pages on their own, without the main
 * window. The version string is split into a version and a build, and the date and time are joined
 * into the Created line. The splash keeps its progress bar, refuses to close and stays up after
 * its timer tick. A click on the About window's title or picture ends it with Ok.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/about.h"
#include "app/logopages.h"
#include "app/splash.h"
#include "ui/modalresult.h"

namespace {
// Sends only a left-button press, at a point given in the target's own coordinates. The tests
// expect the press alone to act.
void click(QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
}  // namespace

TEST(Splash, ShowsVersionAndStepsAndRefusesToClose) {
    TFormSplash splash;
    splash.setVersionInfo("9.5.1.1", "Nov 28 2021", "22:41:04");
    splash.showAndPaint();
    EXPECT_EQ(splash.LblTitle->text(), "Scorvane 2022");
    EXPECT_EQ(splash.Label3->text(), "Version: 9.5.1 [build 1]");
    EXPECT_EQ(splash.Label4->text(), "Created: Nov 28 2021 22:41:04");
    splash.setStatusText("Loading ROLLER.INI ...");
    EXPECT_EQ(splash.statusText(), "Loading ROLLER.INI ...");
    // Twelve steps bring the progress bar to its maximum.
    for (int i = 0; i < 12; ++i) {
        splash.stepIt();
    }
    EXPECT_EQ(splash.ProgressBar1->value(), splash.ProgressBar1->maximum());
    EXPECT_EQ(splash.ProgressBar1->height(), 7);

    // A direct close request is refused.
    EXPECT_FALSE(splash.close());
    click(&splash, splash.LblTitle->geometry().center());
    splash.Timer1->start(0);  // its one tick asks the splash to close
    QApplication::processEvents();
    EXPECT_FALSE(splash.Timer1->isActive());
    // After the tick the splash is still visible, so the test hides it itself.
    EXPECT_TRUE(splash.isVisible());
    splash.hide();
}

TEST(About, AClickOnTitleOrPictureEndsItWithOk) {
    // A fresh About window is built for each place clicked.
    for (const char* where : {"LblTitle", "Image1"}) {
        TFormAbout about;
        // A null date and time leave "Created: " with nothing after it.
        about.setVersionInfo("2.0.7.3", nullptr, nullptr);
        about.show();
        EXPECT_EQ(about.LblTitle->text(), "Scorvane 2022");
        EXPECT_EQ(about.Label3->text(), "Version: 2.0.7 [build 3]");
        EXPECT_EQ(about.Label4->text(), "Created: ");
        QLabel* target = about.findChild<QLabel*>(where);
        ASSERT_NE(target, nullptr);
        click(&about, target->geometry().center());
        EXPECT_EQ(about.result(), mrOk) << where;
        EXPECT_FALSE(about.isVisible()) << where;
    }
}

TEST(InformationPages, Captions) {
    TFormLogoBlur blur;
    TFormLogoInfo info;
    EXPECT_EQ(blur.Label1->text(), "This page is currently not available");
    EXPECT_EQ(info.Label1->text(), "Information");
    EXPECT_EQ(blur.objectName(), "FormLogoBlur");
    EXPECT_FALSE(info.isVisible());
}
