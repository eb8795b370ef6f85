#pragma once
// Glossant's one window, "Manage Abbreviations": the entries of the abbreviation file in a grid, an
// edit area for the selected or the new entry, and the File menu (Load, Save, Save As, Reset, Exit).
// Everything it asks the operator goes through the UI services, so tests drive it offscreen.
#include <QMainWindow>
#include <QString>
#include <string>

#include "abbreviations/glossant.h"
#include "abbreviations/knownfiles.h"
#include "abbreviations/modabbrev.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QAction;

class TFrmGlossant : public QMainWindow {
  public:
    explicit TFrmGlossant(QWidget* parent = nullptr);

    // Menu commands and events, public so tests can run them as the operator would.
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Reset1Click();
    void Exit1Click();
    void TntBitBtn2Click();
    void TntStringGrid1Click();
    void TEdChange();

    const cModAbbrev& editBuffer() const { return buffer_; }
    // The file the next Save writes.
    std::string saveTarget() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormShow();
    void fillGrid();
    void writeRow(int row);
    void showNewRow();
    void prepareNewEntry();
    void setButtonState();
    void storeEdits();
    void saveTo(const std::string& path);
    // Refuses, with the reason in a box, a save of a list that lacks entries of the file loaded last:
    // any save at all (path null), or one to path that would write over that file or where Save writes.
    bool refusesIncompleteList(const std::string* path);
    // Refuses, or asks about, a Save As to path that every later load would find before the file the
    // list lacks entries of; true when nothing is to be written.
    bool refusesCoverOfIncompleteFile(const std::string& path);
    // Asks before Save writes over a file at path that is not the one Load read nor one saved since;
    // true when it may be written.
    bool mayWriteOver(const std::string& path);
    // Why the list lacks entries of the file loaded last, for a refused save; empty when it holds them
    // all (or nothing was there).
    QString entriesNotInTheList() const;
    // The file loaded last and how the list lacks its entries ("X was not read (why)"); empty when the
    // list holds them all.
    QString fileLackingEntries() const;
    static void selectText(QComboBox* box, const QString& text);
    // True when nothing unsaved would be lost, or the operator agrees to lose it.
    bool mayDiscardEdits();

    QTableWidget* TntStringGrid1;
    QLineEdit* TEdAbbrev;
    QLineEdit* TEdLongName;
    QLineEdit* TEdAssoc;
    QLineEdit* TEdCity;
    QComboBox* TCBType;
    QComboBox* TCBCountry;
    QPushButton* TntBitBtn2;

    cModAbbrev buffer_;
    cGlossant store_;
    int currentRow_ = 0;
    bool shownOnce_ = false;
    // What LocateFile found at the last Load.
    std::string loadedPath_;
    bool loadedFound_ = false;
    bool loaded_ = false;
    // Entries added or changed since the last Load, Reset or successful save.
    bool unsaved_ = false;
    // How many entries of the file loaded last found no room in the list, and why that file was not
    // read at all: a save over it, or one that later loads find before it, would lose them, so Save
    // is refused until a Load reads the whole file.
    int leftOut_ = 0;
    std::string unread_;
    // The file Load read and those saved since: Save writes over nothing else without asking.
    KnownFiles known_;
};
