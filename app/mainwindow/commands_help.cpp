// The handlers of the Help menu.
#include <QDialog>

#include "app/formregistry.h"
#include "app/mainwindow/formapplication.h"
#include "ui/uiservices.h"

void TFormApplication::About1Click() {
    if (auto* about = getForms().get<QDialog>("FormAbout")) {
        uiServices().showModal(*about);
    }
}
