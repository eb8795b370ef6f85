#pragma once
// Routes the message boxes of model code (platform/sys/notifier.h) into the UI services, so they look
// like every other box and tests see them in the scripted double. The program installs one for its run:
//     TUiNotifier notifier;   // installs itself while it lives
//
// On the GUI thread a box is shown and its answer returned, as ever. A worker thread (a remote
// controller's connection, the data-interface server, any thread of our own) never waits for a person:
// a judging server's answer, and every later command on its connection, would wait behind the box.
// So a worker's message is traced and posted to the GUI thread, which shows it once it takes its
// events, and the worker goes on at once with the safe answer (platform/sys/notifier.h): Ok for a
// message. No worker asks a question today; should one ever ask, it gets the safe answer (the choice
// that changes nothing) at once and its text is shown with Ok alone, since no button of it would change
// anything. Once the program ends nothing is posted any more, and a box posted before is not opened:
// the trace holds the message.
#include "platform/sys/notifier.h"

class TUiNotifier : public Notifier {
  public:
    TUiNotifier();
    ~TUiNotifier() override;
    TUiNotifier(const TUiNotifier&) = delete;
    TUiNotifier& operator=(const TUiNotifier&) = delete;
    MsgAnswer show(const std::string& caption, const std::string& text, MsgButtons buttons) override;

  private:
    Notifier* previous_;
};
