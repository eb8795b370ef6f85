#include "forms/currentcompetition.h"

#include "model/src/rolchampionship.h"

_Competition* editedCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}
