#include "views/qt/listviews_richedit.h"

#include <cctype>

#include <QPlainTextEdit>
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
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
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
    form_->RichEdit1->setPlainText(fromAnsi(rtfPlainText(doc)));
}

namespace {

// Destinations whose text is no part of the document's body.
bool isHiddenDestination(const std::string& word) {
    return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "*";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string rtfPlainText(const std::string& doc) {
    std::string text;
    // Depth of each open group and the depth below which text is hidden (0: nothing hidden).
    int depth = 0;
    int hiddenFrom = 0;
    bool groupStart = false;
    const size_t n = doc.size();
    for (size_t i = 0; i < n; i++) {
        const char c = doc[i];
        if (c == '{') {
            ++depth;
            groupStart = true;
            continue;
        }
        if (c == '}') {
            if (hiddenFrom != 0 && depth == hiddenFrom) {
                hiddenFrom = 0;
            }
            depth = depth > 0 ? depth - 1 : 0;
            groupStart = false;
            continue;
        }
        const bool hidden = hiddenFrom != 0;
        if (c == '\\' && i + 1 < n) {
            const char next = doc[i + 1];
            if (next == '\'' && i + 3 < n && hexValue(doc[i + 2]) >= 0 && hexValue(doc[i + 3]) >= 0) {
                if (!hidden) {
                    text += static_cast<char>(hexValue(doc[i + 2]) * 16 + hexValue(doc[i + 3]));
                }
                i += 3;
                groupStart = false;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(next))) {
                // An escaped character or a control symbol ("\*" opens a destination to skip).
                if (next == '*' && groupStart && !hidden) {
                    hiddenFrom = depth;
                } else if (!hidden && (next == '\\' || next == '{' || next == '}')) {
                    text += next;
                } else if (!hidden && next == '~') {
                    text += ' ';
                }
                i += 1;
                groupStart = false;
                continue;
            }
            size_t j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(doc[j]))) {
                ++j;
            }
            const std::string word = doc.substr(i + 1, j - i - 1);
            if (j < n && (doc[j] == '-' || std::isdigit(static_cast<unsigned char>(doc[j])))) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(doc[j]))) {
                    ++j;
                }
            }
            if (j < n && doc[j] == ' ') {
                ++j;  // the delimiter belongs to the control word
            }
            i = j - 1;
            if (groupStart && isHiddenDestination(word) && !hidden) {
                hiddenFrom = depth;
            } else if (!hidden) {
                if (word == "par" || word == "row" || word == "line") {
                    text += '\n';
                } else if (word == "cell" || word == "tab") {
                    text += '\t';
                }
            }
            groupStart = false;
            continue;
        }
        groupStart = false;
        if (c == '\r' || c == '\n' || hidden) {
            continue;
        }
        text += c;
    }
    return text;
}
