/*
 * Places an RTF document's raw bytes on the clipboard under "text/rtf"; without a clipboard
 * nothing happens.
 */
#include "views/qt/rtfclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void PutRtfOnClipboard(const std::string& doc) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    // The clipboard takes ownership of this data.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), QByteArray(doc.data(), static_cast<qsizetype>(doc.size())));
    clipboard->setMimeData(data);
}
