#pragma once
// Saving a competition from a page: the file is written, or the operator is told which file could not
// be written and the page keeps its edits. Every page's Save goes through here.
class _Competition;

// True when the file was written; otherwise shows an "Error" box naming the file, the status and the
// system's reason for it, and returns false.
bool SaveCompetitionOrReport(_Competition* pComp);
