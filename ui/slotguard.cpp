/*
 * Turns an exception that escaped a slot or an event handler into a debug trace and the standard
 * error box. The stored exception is rethrown to learn its type and text. The reporting itself is
 * wrapped so that nothing leaves it.
 */
#include "ui/slotguard.h"

#include <stdexcept>

#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

std::string escapedExceptionText(std::exception_ptr error) {
    try {
        // Rethrowing is the only way to inspect the type behind an exception_ptr; each catch
        // clause picks the text for its type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text != nullptr ? text : "";
    } catch (...) {
        return "Unknown exception";
    }
}

void showEscapedException(std::exception_ptr error) noexcept {
    try {
        const std::string text = escapedExceptionText(error);
        DebugPrintf("Exception: %s\n", text.c_str());
        // Our exception texts are built from record fields, so they are Windows-1252 like the rest.
        showErrorBox(fromAnsi(text));
    } catch (...) {
        // A failure while converting or showing the report is only traced, which keeps the
        // function noexcept.
        DebugPrintf("Exception while reporting an exception\n");
    }
}

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // After reporting, notify returns false, so the event counts as not handled.
        showEscapedException(std::current_exception());
        return false;
    }
}
