/*
 * Reads the championship's current competition through its out-parameter getter.
 */
#include "forms/currentcompetition.h"

#include "model/competition/championship.h"

_Competition* editedCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}
