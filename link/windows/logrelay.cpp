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

QString TLogRelay::lineText(const std::string& line, Bytes bytes) {
    if (bytes == Bytes::Ansi) {
        return fromAnsi(line);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    return utf8.hasError() ? fromAnsi(line) : text;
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
