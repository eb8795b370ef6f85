#pragma once
// The program's windows by name. Each is created once at start-up (app/createforms.cpp, in the fixed
// creation order) and lives until the end, when they are destroyed in the reverse order.
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

class TFormRegistry {
  public:
    // Takes the window, names it (objectName) and keeps it hidden until someone shows it.
    template <class T>
    T* add(const char* name, std::unique_ptr<T> form) {
        T* raw = form.get();
        addWidget(name, std::unique_ptr<QWidget>(form.release()));
        return raw;
    }
    QWidget* find(const char* name) const;
    template <class T>
    T* get(const char* name) const {
        return dynamic_cast<T*>(find(name));
    }
    // Destroys every window, the last created first.
    void destroyAll();
    std::vector<std::string> names() const;

  private:
    void addWidget(const char* name, std::unique_ptr<QWidget> form);
    struct Entry {
        std::string name;
        QPointer<QWidget> form;
    };
    std::vector<Entry> entries_;
};

TFormRegistry& getForms();
