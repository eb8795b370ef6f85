#pragma once
// Which judges' forms the operator is offered for a competition: per part it has, by its kind (dance
// or not, singles, pairs) and its rule set (international or not). The labels are Windows-1252 report
// texts with a suffix naming the federation's sheet.
#include "model/records/types.h"
#include "views/rolforms.h"

// Each adds nothing when the competition lacks that part.
void offerCompulsoryForms(const tsKda& kda, cRolForms& forms);
void offerShortForms(const tsKda& kda, cRolForms& forms);
void offerLongForms(const tsKda& kda, cRolForms& forms);

// Clears the catalogue and adds the offers of the three parts in part order.
void collectJudgesForms(const tsKda& kda, cRolForms& forms);
