#pragma once
// Saving a competition from a page: the file is written, or the operator is told which file could not
// be written and the page keeps its edits. Every page's Save goes through here.
#include <functional>

class _Competition;

// True for the driver's status ROLDRV_OK; otherwise shows an "Error" box naming the file, the status
// and the system's reason for it, and returns false. Call it with the competition's lock left: the
// judging link must not wait on the operator.
bool SaveStatusOrReport(_Competition* pComp, int status);

// Writes the page's edit into the records and saves them in one hold of the competition's lock
// (storePageEdit: a save that fails takes back the edit alone), then tells the operator of a failure as
// SaveStatusOrReport does. True when the file holds the edit.
bool SaveEditOrReport(_Competition* pComp, const std::function<void()>& edit);
