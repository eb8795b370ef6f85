#pragma once
// What the three skating-order pages share: the current competition, the status line of the main
// window, digit-only edits, the grids' look and the cells they write.
#include <QPointer>
#include <QString>

#include "forms/models/modordersource_competition.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "model/records/types.h"
#include "ui/griddelegate.h"

class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;

// The championship's current competition, or null.
_Competition* currentOrderCompetition();

// The current competition's header and competitor records; both null without a competition.
struct OrderRecords {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
};
OrderRecords currentOrderRecords();

// Writes the model's order into the current competition and its file when the order is complete, and
// answers whether it was written. A file that could not be written has been named in an "Error" box;
// the page then keeps its edits so that Save can be tried again.
template <class Model>
bool saveOrderModel(Model& model) {
    _Competition* pComp = currentOrderCompetition();
    if (pComp == nullptr || !model.isComplete()) {
        return false;
    }
    CompetitionOrderSource source(pComp);
    if (!SaveEditOrReport(pComp, [&] { model.save(&source); })) {
        return false;
    }
    pComp->setAllowChange(1);
    return true;
}

// Shows the text in the main window's status bar when there is one; always traced.
void showOrderStatus(const QString& text);

// The integer of an edit's or cell's text; blanks, non-digits and an empty text give 0.
int orderNumberOf(const QString& text);

// A line edit that takes at most maxDigits digits and nothing else.
QLineEdit* makeDigitEdit(QWidget* parent, const QString& name, int maxDigits);

// A flat button with one of the style's standard pictures and a tooltip saying what it does.
QToolButton* makePictureButton(QWidget* parent, const QString& name, int standardPixmap, const QString& tip);

// A grid of the given column widths and header texts under one header row, drawn by the odd-row
// delegate, rows tall enough for the font, no row numbers of Qt's own.
void setUpOrderGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& widths);

// Writes a read-only cell (creating its item), or, with editable, a cell the operator may type into.
void setOrderCell(QTableWidget* grid, int row, int column, const QString& text, bool editable = false);
QString orderCellText(const QTableWidget* grid, int row, int column);

// The odd-row look plus an editor for the typed positions: digits only, at most two of them. A text
// that is no number (the "doesn't skate" mark) opens as an empty editor, and an editor left untouched
// writes nothing back, so the mark stays until a number is typed over it.
class TOrderCellDelegate : public TOddRowDelegate {
  public:
    TOrderCellDelegate(QObject* parent, int plainColumnsFrom);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Writes what the open editor holds into its cell now (Qt does that only later for Return).
    void flush(QTableWidget* grid);
    // An editor is open (closed ones are hidden until they are deleted).
    bool isEditing() const;
    // Every editor the delegate creates gets this event filter as well.
    void setEditorFilter(QObject* filter) { editorFilter_ = filter; }

  private:
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex editorIndex_;
    QObject* editorFilter_ = nullptr;
};
