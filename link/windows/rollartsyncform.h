#pragma once
// "Rollart Synchronisation": connects to the RollArt judging system's database and lists its
// competitions. The synchronisation commands are shown but stay disabled: nothing is written into that
// database and the program's competitions are not changed from here. Created once at start-up, shown
// modally, and keeps its list between showings.
#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormRollartSync : public QDialog {
  public:
    explicit TFormRollartSync(QWidget* parent = nullptr);

    // Reads the database named by the setting (its default when unset) and fills the list; a failure
    // leaves the list as it was and reaches the operator through the slot guard.
    void Bttn0ConnectClick();
    void fillCompetitionList();

    // The database file: the setting, or the default path when it is unset or empty.
    static QString databasePath();

  private:
    QPushButton* Bttn0Connect;
    QListWidget* ListBox1Rollart;
    QPlainTextEdit* Memo1;
};
