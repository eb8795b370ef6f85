#pragma once
// Hands log lines made on worker and server threads to a log on the GUI thread. add() never blocks on
// the GUI thread: it appends to a small buffer and, when none is pending, posts one drain to the log's
// thread, which moves every buffered line into the widget at once. The buffer and the widget each keep
// the newest kMaxLines lines, so a flood of traffic costs bounded memory and the GUI stays responsive.
//     TLogRelay relay(MemoLog);
//     server.setLogSink([&relay](const std::string& line) { relay.add(line); });
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class QPlainTextEdit;
class QString;

class TLogRelay {
  public:
    static constexpr int kMaxLines = 5000;

    // How the bytes of a line are read: UTF-8 when they are valid UTF-8 and Windows-1252 otherwise
    // (a judging server's names arrive in either form), or always Windows-1252.
    enum class Bytes { Utf8OrAnsi, Ansi };

    // The relay keeps the log capped; the log must outlive the relay's last drain (it does as its
    // parent window's member).
    explicit TLogRelay(QPlainTextEdit* log, Bytes bytes = Bytes::Utf8OrAnsi);
    ~TLogRelay();
    TLogRelay(const TLogRelay&) = delete;
    TLogRelay& operator=(const TLogRelay&) = delete;

    // Any thread.
    void add(const std::string& line);
    // GUI thread: moves the waiting lines into the log now.
    void drain();

    // The text of a line as the log shows it: on one line, each control character (and each character
    // that would break the line) shown by its visible sign, as U+240D for CR.
    static QString lineText(const std::string& line, Bytes bytes = Bytes::Utf8OrAnsi);

  private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool drainPosted = false;
        bool gone = false;
    };
    QPlainTextEdit* log_;
    const Bytes bytes_;
    // Shared with the posted drains, so that a drain that arrives after the relay is gone does nothing.
    std::shared_ptr<Shared> shared_;
};
