#pragma once
// The competition the set-up pages edit: the championship's current one.
class _Competition;

// The championship's current competition, or null.
_Competition* editedCompetition();
