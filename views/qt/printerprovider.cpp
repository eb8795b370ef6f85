#include "views/qt/printerprovider.h"

#include <QPrinter>

namespace {

TPrinterProvider* installed = nullptr;

class TProgramPrinter : public TPrinterProvider {
  public:
    QPrinter& printer() override {
        // Made on first use: the printer system is asked only when something is printed.
        static QPrinter programPrinter(QPrinter::HighResolution);
        return programPrinter;
    }
};

}  // namespace

TPrinterProvider& printerProvider() {
    if (installed != nullptr) {
        return *installed;
    }
    static TProgramPrinter program;
    return program;
}

TPrinterProvider* setPrinterProvider(TPrinterProvider* provider) {
    TPrinterProvider* previous = installed;
    installed = provider;
    return previous;
}
