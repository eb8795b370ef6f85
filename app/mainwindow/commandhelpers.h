#pragma once
// What the handlers of more than one menu share (commands_*.cpp).
#include <functional>

#include <QString>

class _Competition;

// The championship folder, where the file dialogs of the exports start.
QString championshipFolder();
// Runs a spreadsheet export; a file that could not be written is named in an "Error" box.
void exportReportingErrors(const std::function<void()>& write);
// The competitor the operator picks, 0 when he picks none.
int pickCompetitor(_Competition* comp);
