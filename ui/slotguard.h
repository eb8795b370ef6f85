#pragma once
// No exception may cross a Qt event handler. Every slot of a page runs its body through the guard,
// which shows an escaping exception in the standard "Error" box and swallows it:
//     connect(BtnSave, &QPushButton::clicked, this, guarded(this, &TFormJury::BtnSaveClick));
//     connect(Combo, &QComboBox::currentIndexChanged, this, [this] { slotGuard([&] { ComboChange(); }); });
// TGuardedApplication catches what escapes any other event handler the same way.
#include <exception>
#include <string>

#include <QApplication>

// The text an escaped exception is shown with: what() of a standard exception, the text of a thrown
// character string, "Unknown exception" otherwise.
std::string escapedExceptionText(std::exception_ptr error);
// Traces the exception and shows it in the "Error" box. Never throws.
void showEscapedException(std::exception_ptr error) noexcept;

template <class F>
void slotGuard(F&& body) noexcept {
    try {
        body();
    } catch (...) {
        showEscapedException(std::current_exception());
    }
}

// A slot for connect() that runs a member function through the guard.
template <class T>
auto guarded(T* object, void (T::*method)()) {
    return [object, method] { slotGuard([&] { (object->*method)(); }); };
}

class TGuardedApplication : public QApplication {
  public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
