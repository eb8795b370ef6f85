#pragma once
// Routes the message boxes of model code (platform/sys/notifier.h) into the UI services, so they look
// like every other box and tests see them in the scripted double. The program installs one for its run:
//     TUiNotifier notifier;   // installs itself while it lives
//
// Texts come in UTF-8 (platform/sys/notifier.h): a path in a message shows as the file system spells
// it, a record's name as the records hold it, and the trace lines of worker messages read the same.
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
//
// A worker may raise the same message once for every mark it stores. Its messages wait in a queue on
// the GUI thread and open one box at a time: the event loop of a box of ours opens no worker box, the
// next opens once the one before is closed. A message that is already waiting is not queued again;
// its box says how often it was raised. The queue keeps at most kMaxWaitingMessages different
// messages; further ones are only counted (traced like every worker message), and one box tells the
// operator how many were left out.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/notifier.h"

class TUiNotifier : public Notifier {
  public:
    static constexpr std::size_t kMaxWaitingMessages = 64;

    TUiNotifier();
    ~TUiNotifier() override;
    TUiNotifier(const TUiNotifier&) = delete;
    TUiNotifier& operator=(const TUiNotifier&) = delete;
    MsgAnswer show(const std::string& caption, const std::string& text, MsgButtons buttons) override;

  private:
    class DrainTarget;
    struct Waiting {
        std::string caption;
        std::string text;
        long raised = 1;
    };
    void enqueue(const std::string& caption, const std::string& text);
    void postDrainLocked();
    void postDrainIfWaitingLocked();
    void drain();
    std::optional<Waiting> takeNext();
    MsgAnswer openBox(const std::string& caption, const std::string& text, MsgButtons buttons);

    Notifier* previous_;
    // Lives on the GUI thread; a drain posted to it is dropped with it when the notifier goes.
    std::unique_ptr<DrainTarget> drainTarget_;
    // Touched by the workers and the GUI thread.
    std::mutex mutex_;
    std::deque<Waiting> waiting_;
    long leftOut_ = 0;
    bool drainPosted_ = false;  // a drain is posted or running: a new message needs no other
    // GUI thread only: boxes of this notifier open now, one inside another.
    int boxesOpen_ = 0;
};
