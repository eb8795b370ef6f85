#pragma once
// The message boxes that model code shows go through this seam: the GUI installs a notifier that
// opens a real box, tests install a recorder, and without either the text goes to stderr.
//
// A notifier gets caption and text in UTF-8. A message is written in one of two code pages, and its
// caller says which by the function it calls:
// - Notify: Windows-1252, as the records hold their texts (a competitor's or a club's name).
// - NotifyUtf8: UTF-8, as the file system spells a path and the system words its reasons. A path
//   has no Windows-1252 spelling in general, so every message that names one goes this way; record
//   text in such a message is put in with cp1252ToUtf8 (platform/text/codepage.h) first:
//       NotifyUtf8("Error", "Cannot save " + cp1252ToUtf8(competitionName) + " to " + path);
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

// Shows a message of Windows-1252 text through the installed notifier.
MsgAnswer Notify(const std::string& caption, const std::string& text, MsgButtons buttons = MsgButtons::Ok);
// Shows a message of UTF-8 text through the installed notifier.
MsgAnswer NotifyUtf8(const std::string& caption, const std::string& text,
                     MsgButtons buttons = MsgButtons::Ok);

// The answer that a box without anybody to answer it gives: the choice that changes nothing
// (Ok, Cancel, No, Abort).
MsgAnswer SafeAnswer(MsgButtons buttons);

// Test double: records every message, in UTF-8 as a notifier gets it, and answers from a script (then
// the safe answer). Installs itself while it lives.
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
