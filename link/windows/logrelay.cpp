#include "link/windows/logrelay.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringDecoder>
#include <QStringList>

#include <utility>
#include <vector>

#include "ui/qtext.h"

TLogRelay::TLogRelay(QPlainTextEdit* log, Bytes bytes)
    : log_(log), bytes_(bytes), shared_(std::make_shared<Shared>()) {
    log_->setMaximumBlockCount(kMaxLines);
}

TLogRelay::~TLogRelay() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->gone = true;
    shared_->lines.clear();
}

namespace {

QString decoded(const std::string& line, TLogRelay::Bytes bytes) {
    if (bytes == TLogRelay::Bytes::Ansi) {
        return fromAnsi(line);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    return utf8.hasError() ? fromAnsi(line) : text;
}

// One entry is one line of the log: a control character, or a separator that would start a new line,
// is shown by its visible sign. Otherwise a server could write what looks like lines of our own.
QString withVisibleControls(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            c = QChar(char16_t(0x2400 + u));  // the control pictures: U+240D for CR, U+240A for LF
        } else if (u == 0x7F) {
            c = QChar(char16_t(0x2421));
        } else if (u == 0x85 || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            c = QChar(char16_t(0x2424));  // the symbol for newline
        }
    }
    return text;
}

}  // namespace

QString TLogRelay::lineText(const std::string& line, Bytes bytes) {
    return withVisibleControls(decoded(line, bytes));
}

void TLogRelay::add(const std::string& line) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (shared_->gone) {
        return;
    }
    shared_->lines.push_back(line);
    while (shared_->lines.size() > static_cast<size_t>(kMaxLines)) {
        shared_->lines.pop_front();
    }
    if (shared_->drainPosted) {
        return;
    }
    shared_->drainPosted = true;
    std::weak_ptr<Shared> weak = shared_;
    QPointer<QPlainTextEdit> log = log_;
    QMetaObject::invokeMethod(
        log_,
        [this, weak, log] {
            // The relay and its log go together; a drain that finds either gone has nothing to do.
            if (std::shared_ptr<Shared> shared = weak.lock(); shared && log) {
                drain();
            }
        },
        Qt::QueuedConnection);
}

void TLogRelay::drain() {
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> guard(shared_->mutex);
        lines.swap(shared_->lines);
        shared_->drainPosted = false;
    }
    if (lines.empty()) {
        return;
    }
    // One append for the whole batch: a burst of traffic costs one layout, not one per line.
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        texts << lineText(line, bytes_);
    }
    log_->appendPlainText(texts.join(QLatin1Char('\n')));
}
