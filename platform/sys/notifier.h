#pragma once
// The message boxes that model code shows go through this seam: the GUI installs a notifier that
// opens a real box, tests install a recorder, and without either the text goes to stderr. Texts are
// Windows-1252 bytes, as the model holds them.
#include <mutex>
#include <string>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual MsgAnswer show(const std::string& caption, const std::string& text, MsgButtons buttons) = 0;
};

// Installs a notifier (nullptr restores the default) and returns the one it replaces. The caller
// keeps ownership and keeps it alive while installed.
Notifier* SetNotifier(Notifier* notifier);

// Shows a message through the installed notifier.
MsgAnswer Notify(const std::string& caption, const std::string& text, MsgButtons buttons = MsgButtons::Ok);

// The answer that a box without anybody to answer it gives: the choice that changes nothing
// (Ok, Cancel, No, Abort).
MsgAnswer SafeAnswer(MsgButtons buttons);

// Test double: records every message and answers from a script (then the safe answer). Installs
// itself while it lives.
class RecordingNotifier : public Notifier {
  public:
    struct Message {
        std::string caption;
        std::string text;
        MsgButtons buttons;
    };
    RecordingNotifier();
    ~RecordingNotifier() override;
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    MsgAnswer show(const std::string& caption, const std::string& text, MsgButtons buttons) override;
    void queueAnswer(MsgAnswer answer);
    std::vector<Message> messages() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::vector<MsgAnswer> answers_;
    Notifier* previous_;
};
