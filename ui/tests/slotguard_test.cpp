/*
 * Tests that exceptions escaping lambdas, member slots wired with guarded, and plain event
 * handlers each end up as the Error box. A local scripted UI services instance records each box
 * instead of showing it, so the tests read back the caption, icon and text.
 */
#include "ui/slotguard.h"

#include <stdexcept>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/scripteduiservices.h"

namespace {
struct Thrower : QObject {
    bool event(QEvent* e) override {
        // Only a User event throws, and sendEvent delivers it through TGuardedApplication::notify.
        if (e->type() == QEvent::User) {
            throw std::runtime_error("Thrower::event: broken");
        }
        return QObject::event(e);
    }
};

struct Page {
    int clicks = 0;
    void BtnSaveClick() {
        ++clicks;
        // A character string, not a standard exception, checks that a thrown string's own text is
        // shown.
        throw "getChampHome: pszHome too small";
    }
};
}  // namespace

TEST(SlotGuard, EscapingExceptionsBecomeTheErrorBox) {
    TScriptedUiServices ui;
    slotGuard([] { throw std::invalid_argument("_Competition::getCompName: "); });
    // An int is neither a std::exception nor a string, so it shows as "Unknown exception". The
    // empty body shows nothing, which gives two records.
    slotGuard([] { throw 42; });
    slotGuard([] {});
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].caption, "Error");
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(ui.shown()[0].text, "_Competition::getCompName: ");
    EXPECT_EQ(ui.shown()[1].text, "Unknown exception");
}

TEST(SlotGuard, GuardedMemberSlotOnAButton) {
    TScriptedUiServices ui;
    Page page;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button, guarded(&page, &Page::BtnSaveClick));
    button.click();
    EXPECT_EQ(page.clicks, 1);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "getChampHome: pszHome too small");
}

TEST(SlotGuard, TheApplicationCatchesWhatEscapesAnEventHandler) {
    // The shared test main must have created a TGuardedApplication for notify to catch the throw.
    ASSERT_NE(dynamic_cast<TGuardedApplication*>(QApplication::instance()), nullptr);
    TScriptedUiServices ui;
    Thrower thrower;
    QEvent event(QEvent::User);
    // notify reports the exception and returns false, so sendEvent reports the event as not
    // handled.
    EXPECT_FALSE(QApplication::sendEvent(&thrower, &event));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Thrower::event: broken");
}
