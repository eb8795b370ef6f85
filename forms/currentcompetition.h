#pragma once
// What the set-up pages share about the competition they edit: the current one, and the "Error" box
// after its file could not be written.
#include <QString>

class _Competition;

// The championship's current competition, or null.
_Competition* editedCompetition();
// Shows "The <what> could not be saved to the file "<file>"." in the "Error" box.
void showCompetitionSaveError(const QString& what, const _Competition* pComp);
