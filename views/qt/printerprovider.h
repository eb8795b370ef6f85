#pragma once
// The printer the lists print on: the program's one printer, kept between print commands so the
// operator's choices in the print dialog stay, as a test's PDF file printer while a test installs its
// own provider:
//     QPrinter pdf(QPrinter::HighResolution); pdf.setOutputFormat(QPrinter::PdfFormat); ...
//     TFixedPrinterProvider provider(pdf);     // installed while it lives
class QPrinter;

class TPrinterProvider {
  public:
    virtual ~TPrinterProvider() = default;
    virtual QPrinter& printer() = 0;
};

// The installed provider (the program's printer unless something else was installed).
TPrinterProvider& printerProvider();
// Installs a provider (nullptr restores the program's printer) and returns the previous one; the
// caller keeps ownership.
TPrinterProvider* setPrinterProvider(TPrinterProvider* provider);

// Hands out one given printer and is installed while it lives.
class TFixedPrinterProvider : public TPrinterProvider {
  public:
    explicit TFixedPrinterProvider(QPrinter& printer)
        : printer_(printer), previous_(setPrinterProvider(this)) {}
    ~TFixedPrinterProvider() override { setPrinterProvider(previous_); }
    TFixedPrinterProvider(const TFixedPrinterProvider&) = delete;
    TFixedPrinterProvider& operator=(const TFixedPrinterProvider&) = delete;
    QPrinter& printer() override { return printer_; }

  private:
    QPrinter& printer_;
    TPrinterProvider* previous_;
};
