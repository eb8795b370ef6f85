#include "ui/plainlabel.h"

#include <QLabel>
#include <QTextDocument>

QLabel* newPlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text) {
    // A tool tip has no format of its own: one that would be taken for rich text goes as rich text
    // that spells it out.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
