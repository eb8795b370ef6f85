#pragma once
// Labels and tool tips for a name, a text of ROLLER.INI or anything the operator typed: shown as it is,
// never read as markup, so a skater named "<s>Anna</s>" is shown with its brackets. A label left at
// Qt's default takes any text that looks like markup for rich text.
//     LabelName1 = newPlainLabel(QString(), this);
//     LabelMark->setToolTip(plainToolTip(fromAnsi(judgeName)));
#include <QString>

class QLabel;
class QWidget;

// A label like new QLabel(text, parent) that shows its text as plain text, whatever is set later.
QLabel* newPlainLabel(const QString& text, QWidget* parent);

// A tool tip that shows the text as it is; a text that no one would take for markup stays unchanged.
QString plainToolTip(const QString& text);
