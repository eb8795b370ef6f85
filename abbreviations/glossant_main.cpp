// Glossant: the editor of the club and association abbreviation file.
#include "abbreviations/frmglossant.h"
#include "ui/slotguard.h"
#include "ui/uinotifier.h"

int main(int argc, char** argv) {
    TGuardedApplication app(argc, argv);
    TUiNotifier notifier;
    TFrmGlossant window;
    window.show();
    return app.exec();
}
