/*
 * Builds and shows the save dialog that names the spreadsheet file for a list export. It fills a
 * file-dialog request from the competition's name and the championship folder, then hands the
 * request to the UI services.
 */
#include "views/qt/listexport.h"

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

bool askListExportPath(_Competition* pComp, std::string& path) {
    QString name;
    if (pComp != nullptr) {
        // The lock lives only inside this block, so it is released before the modal dialog opens.
        _Competition::CriticalSection lock(pComp);
        char buffer[256] = {};
        pComp->getCompName(buffer, sizeof buffer);
        // Trimmed, so a name of only blanks counts as no name and falls back to the plain title
        // and file name.
        name = fromAnsi(buffer).trimmed();
    }
    FileDialogRequest request;
    request.folder = QString::fromLocal8Bit(getChampionship()->getChampHomePtr());
    if (name.isEmpty()) {
        request.title = QStringLiteral("Export as XLS File");
        request.fileName = QStringLiteral("Filename.xls");
    } else {
        request.title = QStringLiteral("Export of %1 as XLS File").arg(name);
        // A slash in a competition name ("U/17") would name a folder here.
        QString fileName = name;
        fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
        request.fileName = QStringLiteral("%1 - Filename.xls").arg(fileName);
    }
    request.filter = QStringLiteral("Excel-Files|*.xls");
    request.defaultExt = QStringLiteral(".xls");
    if (!uiServices().saveFileDialog(request)) {
        return false;
    }
    // The dialog leaves the chosen name in the request; it is handed back in the local 8-bit
    // encoding.
    path = request.fileName.toLocal8Bit().toStdString();
    return true;
}
