#include "views/qt/listviews_richedit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "ui/qtext.h"
#include "views/lists/listcontent.h"
#include "views/rtf/rtfstartorder.h"

TFormRichEdit::TFormRichEdit(QWidget* parent) : TDataPage(QStringLiteral("FormRichEdit"), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Panel1);
    layout->addWidget(RichEdit1);
    resize(688, 453);
    setActiveControl(RichEdit1);
}

void TTVHFormRichEdit::doBefore() {
    if (form_ == nullptr) {
        return;
    }
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    std::string doc;
    if (lists::isListableCompetition(pComp)) {
        // The writer reads under the competition's lock and writes roller.rtf.
        RtfStartingOrder(doc, pComp, 1);
    }
    rtfToTextDocument(doc, *form_->RichEdit1->document(), form_->RichEdit1->logicalDpiX());
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose text is no part of the document's body.
bool isHiddenDestination(const std::string& word) {
    return word == "colortbl" || word == "stylesheet" || word == "info";
}

// The characters' size when the document sets none: 12 points.
constexpr int kDefaultHalfPoints = 24;

// Reads a rich-text document into a QTextDocument at its end. Character and paragraph properties
// belong to the group they are set in; a table row is the row definition (\trowd with its \cellx
// edges) and the cells up to \row; rows with the same edges that follow each other make one table.
class RtfDocumentReader {
  public:
    RtfDocumentReader(QTextDocument& document, double dpi) : cursor_(&document), dpi_(dpi) {}

    void read(const std::string& doc) {
        bool groupStart = false;
        const size_t n = doc.size();
        for (size_t i = 0; i < n; i++) {
            const char c = doc[i];
            if (c == '{') {
                flush();
                stack_.push_back(state_);
                groupStart = true;
                continue;
            }
            if (c == '}') {
                flush();
                if (!stack_.empty()) {
                    state_ = stack_.back();
                    stack_.pop_back();
                }
                groupStart = false;
                continue;
            }
            if (c == '\\' && i + 1 < n) {
                i = control(doc, i, groupStart);
                groupStart = false;
                continue;
            }
            groupStart = false;
            if (c != '\r' && c != '\n') {
                text(c);
            }
        }
        flush();
        finishParagraph();
    }

  private:
    enum class Destination { Body, FontTable, Hidden };
    struct State {
        Destination destination = Destination::Body;
        bool bold = false;
        int halfPoints = kDefaultHalfPoints;
        int font = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool inTable = false;
    };

    // The control word or symbol at doc[i] (a backslash); answers the index of its last character.
    size_t control(const std::string& doc, size_t i, bool groupStart) {
        const size_t n = doc.size();
        const char next = doc[i + 1];
        if (next == '\'' && i + 3 < n && hexValue(doc[i + 2]) >= 0 && hexValue(doc[i + 3]) >= 0) {
            text(static_cast<char>(hexValue(doc[i + 2]) * 16 + hexValue(doc[i + 3])));
            return i + 3;
        }
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            // An escaped character or a control symbol ("\*" opens a destination to skip).
            if (next == '*' && groupStart) {
                state_.destination = Destination::Hidden;
            } else if (next == '\\' || next == '{' || next == '}') {
                text(next);
            } else if (next == '~') {
                text('\xA0');
            }
            return i + 1;
        }
        size_t j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(doc[j]))) {
            ++j;
        }
        const std::string word = doc.substr(i + 1, j - i - 1);
        const size_t digits = j;
        if (j < n && (doc[j] == '-' || std::isdigit(static_cast<unsigned char>(doc[j])))) {
            ++j;
            while (j < n && std::isdigit(static_cast<unsigned char>(doc[j]))) {
                ++j;
            }
        }
        const bool hasValue = j > digits;
        const int value = hasValue ? std::atoi(doc.substr(digits, j - digits).c_str()) : 0;
        if (j < n && doc[j] == ' ') {
            ++j;  // the delimiter belongs to the control word
        }
        if (groupStart && state_.destination != Destination::Hidden) {
            if (word == "fonttbl") {
                state_.destination = Destination::FontTable;
            } else if (isHiddenDestination(word)) {
                state_.destination = Destination::Hidden;
            }
        }
        controlWord(word, hasValue, value);
        return j - 1;
    }

    void controlWord(const std::string& word, bool hasValue, int value) {
        if (state_.destination == Destination::Hidden) {
            return;
        }
        if (state_.destination == Destination::FontTable) {
            if (word == "f") {
                fontNumber_ = value;
            }
            return;
        }
        flush();
        if (word == "par") {
            place();
            finishParagraph();
            cursor_.insertBlock();
        } else if (word == "line") {
            place();
            cursor_.insertText(QString(QChar::LineSeparator), charFormat());
        } else if (word == "tab") {
            text('\t');
        } else if (word == "bullet") {
            text('\x95');
        } else if (word == "cell") {
            cellEnd();
        } else if (word == "row") {
            rowOpen_ = false;
        } else if (word == "trowd") {
            edges_.clear();
            gap_ = 0;
            rowAlignment_ = Qt::AlignLeft;
        } else if (word == "cellx") {
            edges_.push_back(value);
        } else if (word == "trgaph") {
            gap_ = value;
        } else if (word == "trqc") {
            rowAlignment_ = Qt::AlignHCenter;
        } else if (word == "trqr") {
            rowAlignment_ = Qt::AlignRight;
        } else if (word == "pard") {
            state_.alignment = Qt::AlignLeft;
            state_.inTable = false;
        } else if (word == "intbl") {
            state_.inTable = true;
        } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
            state_.alignment = word == "qc"   ? Qt::AlignHCenter
                               : word == "qr" ? Qt::AlignRight
                               : word == "qj" ? Qt::AlignJustify
                                              : Qt::AlignLeft;
        } else if (word == "plain") {
            state_.bold = false;
            state_.halfPoints = kDefaultHalfPoints;
            state_.font = defaultFont_;
        } else if (word == "b") {
            state_.bold = !hasValue || value != 0;
        } else if (word == "fs") {
            state_.halfPoints = hasValue && value > 0 ? value : kDefaultHalfPoints;
        } else if (word == "f") {
            state_.font = value;
        } else if (word == "deff") {
            defaultFont_ = value;
            state_.font = value;
        }
    }

    void text(char c) {
        switch (state_.destination) {
            case Destination::Body:
                pending_ += c;
                break;
            case Destination::FontTable:
                if (c == ';') {
                    fonts_[fontNumber_] = fromAnsi(fontName_).trimmed();
                    fontName_.clear();
                } else {
                    fontName_ += c;
                }
                break;
            case Destination::Hidden:
                break;
        }
    }

    // Writes the characters read since the last change of format.
    void flush() {
        if (pending_.empty()) {
            return;
        }
        place();
        cursor_.insertText(fromAnsi(pending_), charFormat());
        pending_.clear();
    }

    QTextCharFormat charFormat() const {
        QTextCharFormat format;
        const auto font = fonts_.find(state_.font);
        if (font != fonts_.end()) {
            format.setFontFamilies({font->second});
        }
        format.setFontPointSize(state_.halfPoints / 2.0);
        format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        return format;
    }

    // The paragraph's alignment and, for an empty paragraph, the height of its characters.
    void finishParagraph() {
        QTextBlockFormat block = cursor_.blockFormat();
        block.setAlignment(state_.alignment);
        cursor_.setBlockFormat(block);
        cursor_.setBlockCharFormat(charFormat());
    }

    // Puts the cursor where the next text belongs: into the row being filled, or below the table.
    void place() {
        if (state_.inTable) {
            beginRow();
        } else if (!rowOpen_) {
            leaveTable();
        }
    }

    void beginRow() {
        if (rowOpen_) {
            return;
        }
        if (table_ != nullptr && tableEdges_ == edges_) {
            table_->appendRows(1);
        } else {
            leaveTable();
            table_ = cursor_.insertTable(1, std::max<int>(1, static_cast<int>(edges_.size())), tableFormat());
            tableEdges_ = edges_;
        }
        rowOpen_ = true;
        cell_ = 0;
        cursor_ = table_->cellAt(table_->rows() - 1, 0).firstCursorPosition();
    }

    void cellEnd() {
        beginRow();
        finishParagraph();
        // Cells beyond the row's edges share the last one.
        if (cell_ + 1 < table_->columns()) {
            ++cell_;
            cursor_ = table_->cellAt(table_->rows() - 1, cell_).firstCursorPosition();
        }
    }

    // The empty block that follows a table is not drawn; the paragraphs after the table begin in a
    // block of their own, so that an empty one among them still keeps its line.
    void leaveTable() {
        if (table_ == nullptr) {
            return;
        }
        cursor_.movePosition(QTextCursor::End);
        cursor_.insertBlock();
        table_ = nullptr;
        rowOpen_ = false;
    }

    // Columns as wide as the row's edges (twips from its left), without rules, as a word processor
    // shows a table whose cells have no borders.
    QTextTableFormat tableFormat() const {
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellSpacing(0);
        format.setCellPadding(pixels(gap_));
        format.setAlignment(rowAlignment_);
        QList<QTextLength> widths;
        int left = 0;
        for (int edge : edges_) {
            widths.append(QTextLength(QTextLength::FixedLength, pixels(std::max(edge - left, 0))));
            left = std::max(edge, left);
        }
        format.setColumnWidthConstraints(widths);
        return format;
    }

    double pixels(int twips) const { return twips * dpi_ / 1440.0; }

    QTextCursor cursor_;
    double dpi_;
    State state_;
    std::vector<State> stack_;
    std::string pending_;
    std::map<int, QString> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = 0;
    std::string fontName_;
    // The row definition read last, and the table its rows go into.
    std::vector<int> edges_;
    int gap_ = 0;
    Qt::Alignment rowAlignment_ = Qt::AlignLeft;
    QTextTable* table_ = nullptr;
    std::vector<int> tableEdges_;
    bool rowOpen_ = false;
    int cell_ = 0;
};

}  // namespace

void rtfToTextDocument(const std::string& doc, QTextDocument& document, double dpi) {
    document.clear();
    RtfDocumentReader(document, dpi).read(doc);
}
