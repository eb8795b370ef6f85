#pragma once
// The dialog "Import Competitors from the Clipboard": the operator picks the field separator, how
// couples are written and which column holds which datum, looking at a preview of the split text.
#include <string>
#include <string_view>

#include <QDialog>

#include "forms/models/competitorimport.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;

class TFormPasteFilter : public QDialog {
  public:
    explicit TFormPasteFilter(QWidget* parent = nullptr);

    // The Windows-1252 text to split (an empty text forgets it); the preview is rebuilt.
    void setClipboardText(std::string_view text);
    // Reads the two choices into the settings and rebuilds the preview and the six column lists
    // (every column choice goes back to "{not used}").
    void updatePreview();
    void getSettings(tsPasteFilter* pSettings) const;

  private:
    QGroupBox* radioGroup(const char* objectName, const char* title, std::initializer_list<const char*> items,
                          int columns, QButtonGroup** group);

    std::string text_;
    tsPasteFilter settings_;

    QButtonGroup* fieldSelector_;
    QButtonGroup* pairsSelector_;
    QGroupBox* RadioGrpFieldSelector;
    QGroupBox* RadioGrpPairsSelector;
    QCheckBox* ChkBxEnclosed;
    QComboBox* ComboEnclosure;
    QComboBox* ComboFirstname;
    QComboBox* ComboName;
    QComboBox* ComboNation;
    QComboBox* ComboAssociation;
    QComboBox* ComboSegment;
    QComboBox* ComboTopTeam;
    QTableWidget* StringGrid1;
    QPushButton* BtnOk;
    QPushButton* BtnAbort;
};
