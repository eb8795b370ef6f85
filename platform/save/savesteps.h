#pragma once
// A seam for tests: the points between the steps of a save, where a test may stop the saving process
// or look at the folder while the save waits. Without a hook the save runs straight through.

enum class SaveStep {
    NewCopyWritten,      // a new copy holds the data, before it takes the old file's rights and name
    JournalHalfWritten,  // the journal's temporary file holds half of the image
    JournalNamed,        // the journal is whole and named, the file not yet touched
    FileHalfCopied,      // half of the image is written into the file in place
    FileCopied,          // the file holds the whole image, the journal is still there
    LockBusy,            // a load or a save found the file's lock taken and waits for it
    LoadLocked,          // a load holds the file's lock and has not yet looked for a journal
};

using SaveStepHook = void (*)(SaveStep);

// Installs hook (nullptr: none) for every save of this process.
void SetSaveStepHook(SaveStepHook hook);

// Calls the installed hook, if any.
void ReachSaveStep(SaveStep step);

// Where a test may make a save meet a failure of the system that it cannot cause otherwise.
enum class SaveFault {
    JournalFolderFlush,  // the flush of the folder that has just named the journal
    FileCopy,            // the copy into the file in place, once half of it is written
    FileFlush,           // the flush of the file once every byte of a copy into it is written
    StoppedCopyFlush,    // the flush of a copy into the file that stopped on its writes
    NewCopyFolderFlush,  // the flush of the folder that has just given a new copy the file's name
    NameFlush,           // the flush of a file by the name just given to it, after its folder's
};

using SaveFaultHook = int (*)(SaveFault);

// Installs hook (nullptr: none), which answers the error a step is to fail with (0: none).
void SetSaveFaultHook(SaveFaultHook hook);

// The error the installed hook answers for fault, else 0.
int InjectedSaveFault(SaveFault fault);
