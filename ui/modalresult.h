#pragma once
// Modal results with the numbers the old forms used, so a form's code can compare and store them as
// plain ints. A page or dialog ends with one of these (QDialog::done(mrOk)); the UI services return
// them from message boxes and modal forms.
#include "platform/sys/notifier.h"

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The same answers as the model's notifier seam names them.
int modalResultOf(MsgAnswer answer);
MsgAnswer msgAnswerOf(int modalResult);  // anything unknown counts as Cancel
