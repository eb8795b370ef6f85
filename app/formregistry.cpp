#include "app/formregistry.h"

void TFormRegistry::addWidget(const char* name, std::unique_ptr<QWidget> form) {
    form->setObjectName(QString::fromLatin1(name));
    entries_.push_back(Entry{name, QPointer<QWidget>(form.release())});
}

QWidget* TFormRegistry::find(const char* name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return entry.form.data();
        }
    }
    return nullptr;
}

void TFormRegistry::destroyAll() {
    // Pages docked in the main window are its children by then; deleting them first leaves the main
    // window, created first, to go last.
    while (!entries_.empty()) {
        delete entries_.back().form.data();
        entries_.pop_back();
    }
}

std::vector<std::string> TFormRegistry::names() const {
    std::vector<std::string> out;
    for (const Entry& entry : entries_) {
        out.push_back(entry.name);
    }
    return out;
}

TFormRegistry& getForms() {
    static TFormRegistry registry;
    return registry;
}
