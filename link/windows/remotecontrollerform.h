#pragma once
// "Remote Controller": the operator picks the competition of each of the two controllers, their judging
// servers' host and port, connects and disconnects them and reads the protocol log. Shown without being
// modal; it will not close while a controller is connected.
//
// The connections live in a RemoteController; its workers report through RemoteControllerView, whose
// calls this window hands over to its GUI thread (queued, in order, never waiting there).
#include <memory>

#include <QWidget>

#include "link/model/remotecontroller.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLogRelay;

class TFrmRemoteController : public QWidget, private RemoteControllerView {
  public:
    // data: what the protocol answers from; the program's championship adaptor when null.
    explicit TFrmRemoteController(QWidget* parent = nullptr, ICompetitionData* data = nullptr);
    // Stops both controllers first.
    ~TFrmRemoteController() override;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void BtnCloseClick();
    void BtnClearLogClick();
    void BtnConnect1Click();
    void BtnConnect2Click();
    void ComboFirstCompChange();
    void ComboSecondCompChange();
    void ChkBxActiveClick();

    void fillCompetitionCombos();
    void updateControls();
    bool canConnectFirst() const;
    bool canConnectSecond() const;
    void checkAllDisconnected();

    // Connected, or still holding a competition and its events.
    bool inUse() const;
    // The shut-down hook: disconnects both controllers and waits for their workers.
    void stopControllers();
    RemoteController& controller() { return *controller_; }
    // GUI thread: brings the waiting log lines into the log now.
    void flushLog();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Row {
        QComboBox* combo;
        QLineEdit* host;
        QLineEdit* port;
        QPushButton* button;
    };
    const Row& row(int controllerNo) const { return rows_[controllerNo - 1]; }
    void connectButtonClick(int controllerNo);
    void comboChange(int controllerNo);
    // The list index of the competition that the combo box's selection names, -1 when none is
    // selected or that competition is no longer loaded.
    int selectedCompetitionIndex(int controllerNo) const;
    void stopController(int controllerNo);
    void connectionGone(int controllerNo);

    // RemoteControllerView (worker threads)
    void log(int controllerNo, const std::string& line) override;
    void stateChanged(int controllerNo) override;
    void connectionEnded(int controllerNo) override;

    QComboBox* ComboFirstComp;
    QComboBox* ComboSecondComp;
    QLineEdit* EdHost1;
    QLineEdit* EdPort1;
    QLineEdit* EdHost2;
    QLineEdit* EdPort2;
    QPushButton* BtnConnect1;
    QPushButton* BtnConnect2;
    QCheckBox* ChkBxActive;
    QPlainTextEdit* MemoLog;
    QCheckBox* chkBxEscSpecialSymb;
    QCheckBox* chkBxUtf8Encoded;
    QPushButton* BtnClearLog;
    QPushButton* BtnClose;
    Row rows_[2];
    std::unique_ptr<TLogRelay> relay_;
    std::unique_ptr<RemoteController> controller_;
};
