#pragma once
// The mark-input page, the score sheet and the picker on a competition the championship has loaded and
// made current, with the scripted UI services answering every box and dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "forms/competitorpicker.h"
#include "forms/markinput_page.h"
#include "forms/scoresheet.h"
#include "model/competition/championship.h"
#include "model/competition/tests/markcompetition_fixture.h"
#include "ui/scripteduiservices.h"

class MarkPageFixture : public MarkCompetitionFixture {
  protected:
    // The competition of MarkCompetitionFixture::setUp, loaded into the championship as the current
    // one; the page, sheet and picker are the program's.
    void load(int kind, int judges, std::initializer_list<std::pair<const char*, const char*>> names,
              bool compulsory = false) {
        setUp(kind, judges, names, compulsory);
        byte loaded = 0;
        const int index = getChampionship()->loadCompetition(path_.c_str(), &loaded);
        ASSERT_EQ(loaded, 1);
        getChampionship()->setCurrentCompetition(index);
        getChampionship()->getCurrentCompetition(&pc_);
        ASSERT_NE(pc_, nullptr);
        // Each window makes itself the program's one on creation, as at start-up.
        picker_ = std::make_unique<TFormSelectCompetitor>();
        sheet_ = std::make_unique<TFormGDS>();
        page_ = std::make_unique<TFormMarkInput>();
        ASSERT_EQ(FormSelectCompetitor, picker_.get());
        ASSERT_EQ(FormGDS, sheet_.get());
        ASSERT_EQ(FormMarkInput, page_.get());
        page_->resize(page_->minimumSize());
    }

    void TearDown() override {
        page_.reset();
        sheet_.reset();
        picker_.reset();
        if (pc_ != nullptr) {
            getChampionship()->removeCompetition(pc_);
        }
    }

    // Shows the page for the part as the main window does: doBefore, then show and focus.
    void open(TTreeViewHandler& handler) {
        ASSERT_TRUE(handler.canSelect());
        handler.doBefore();
        page_->show();
        page_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
        page_->activeControl()->setFocus(Qt::OtherFocusReason);
        handler.doAfter();
    }

    TMarkEdit* edit(int n) const { return page_->findChild<TMarkEdit*>(QStringLiteral("Edit%1").arg(n)); }
    QString text(const char* name) const { return page_->findChild<QLineEdit*>(name)->text(); }
    QPushButton* okButton() const { return page_->findChild<QPushButton*>(QStringLiteral("BitBtnOk")); }

    // Types into whichever mark edit has the focus, as the operator does.
    void type(const char* keys) {
        for (const char* k = keys; *k != '\0'; ++k) {
            QTest::keyClick(QApplication::focusWidget(), *k);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    tsTeilnehmer storedCompetitor(int n) const {
        _Competition again;
        again.setCompFileName(path_.c_str());
        EXPECT_EQ(again.load(), ROLDRV_OK);
        return competitorsOf(again)[n - 1];
    }

    TScriptedUiServices ui_;
    _Competition* pc_ = nullptr;
    std::unique_ptr<TFormSelectCompetitor> picker_;
    std::unique_ptr<TFormGDS> sheet_;
    std::unique_ptr<TFormMarkInput> page_;
};
