/*
 * Paints grid cells: TOddRowDelegate picks a background brush and a text pen for each cell from
 * the palette, the item's own background, the odd-row marking and the selection, then hands the
 * drawing to drawGridCellText. That function fills the rectangle, clips to it and draws the text
 * inset 2 pixels, so cells drawn elsewhere get the same look.
 */
#include "ui/griddelegate.h"

#include <QPainter>
#include <QTableWidget>

namespace {
constexpr int kTextMargin = 2;

// Maps the item's Qt flags to TCellAlign; right wins when both the right and centre bits are set,
// and no alignment data means left.
int cellAlignment(const QModelIndex& index) {
    const QVariant value = index.data(Qt::TextAlignmentRole);
    if (!value.isValid()) {
        return caLeft;
    }
    const int flags = value.toInt();
    if ((flags & Qt::AlignRight) != 0) {
        return caRight;
    }
    if ((flags & Qt::AlignHCenter) != 0) {
        return caCentre;
    }
    return caLeft;
}
}  // namespace

// E.g. with one fixed row, Qt row 0 gives 1 and is odd; with fixedRows 0 it gives 0 and is even.
bool isOddDataRow(int qtRow, int fixedRows) {
    return ((qtRow + fixedRows) % 2) == 1;
}

TOddRowDelegate::TOddRowDelegate(QObject* parent, int fixedRows, int plainColumnsFrom)
    : QStyledItemDelegate(parent), fixedRows_(fixedRows), plainColumnsFrom_(plainColumnsFrom) {}

void TOddRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // Columns at or after plainColumnsFrom are never marked; -1 turns this off.
    const bool plainColumn = plainColumnsFrom_ >= 0 && index.column() >= plainColumnsFrom_;
    const bool marked = !plainColumn && isOddDataRow(index.row(), fixedRows_);
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;

    QBrush background = option.palette.brush(group, QPalette::Base);
    const QVariant itemBackground = index.data(Qt::BackgroundRole);
    if (itemBackground.canConvert<QBrush>()) {
        background = itemBackground.value<QBrush>();
    }
    QColor textColour = option.palette.color(group, QPalette::Text);
    if (marked) {
        background = QBrush(Qt::yellow);
        textColour = Qt::red;
    }
    // Selection replaces the background but keeps the red text of a marked row, so the marking
    // stays visible.
    if (selected) {
        background = option.palette.brush(group, QPalette::Highlight);
        if (!marked) {
            textColour = option.palette.color(group, QPalette::HighlightedText);
        }
    }

    painter->save();
    painter->setBrush(background);
    painter->setPen(textColour);
    painter->setFont(option.font);
    drawGridCellText(*painter, option.rect, index.data(Qt::DisplayRole).toString(), cellAlignment(index),
                     false);
    painter->restore();
}

void drawGridCellText(QPainter& painter, const QRect& rect, const QString& text, int alignment,
                      bool wordWrap) {
    painter.save();
    // The brush set by the caller fills the whole cell, and the clip keeps long text inside it.
    painter.fillRect(rect, painter.brush());
    painter.setClipRect(rect);
    const QRect inner = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    // One line is centred vertically; wrapped text starts at the top as the system's word-break drawing did.
    int flags = wordWrap ? Qt::AlignTop : Qt::AlignVCenter;
    switch (alignment) {
        case caRight:
            flags |= Qt::AlignRight;
            break;
        case caCentre:
            flags |= Qt::AlignHCenter;
            break;
        // Any unknown alignment value draws left-aligned.
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    flags |= wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    painter.drawText(inner, flags, text);
    painter.restore();
}

void drawGridCellText(QPainter& painter, const QTableWidget& grid, const QRect& rect, int column, int row,
                      int alignment, bool wordWrap) {
    const QTableWidgetItem* item = grid.item(row, column);
    // A cell without an item is still filled, with empty text.
    drawGridCellText(painter, rect, item != nullptr ? item->text() : QString(), alignment, wordWrap);
}
