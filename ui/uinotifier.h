#pragma once
// Routes the message boxes of model code (platform/sys/notifier.h) into the UI services, so they look
// like every other box and tests see them in the scripted double. A call from a worker thread is
// handed to the GUI thread and waits for the answer there (once the program ends it gets the safe
// answer instead of waiting). The program installs one for its run:
//     TUiNotifier notifier;   // installs itself while it lives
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
