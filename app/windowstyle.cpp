/*
 * Helpers that the fixed-layout windows share for fonts, transparent labels, a white background,
 * centring on the primary screen, the product and version texts, and a drawn frame.
 */
#include "app/windowstyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "app/versioninfo.h"
#include "ui/qtext.h"

QFont arialFont(int pointSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // A default-constructed QFont stands for "no font given", so the label keeps the font it
    // inherits from its parent.
    if (font != QFont()) {
        label->setFont(font);
    }
    // Clicks pass through the label to the window beneath it, and no background is drawn behind
    // its text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void setWhiteBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    // Without automatic filling, the white Window colour set in the palette would not be painted.
    widget->setAutoFillBackground(true);
}

QPoint centredOnScreen(const QSize& size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the window goes to the origin.
    if (screen == nullptr) {
        return QPoint(0, 0);
    }
    const QRect area = screen->geometry();
    // For example, a 1920x1080 screen at (0, 0) and a 400x300 window give (760, 390).
    return QPoint(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2);
}

void showProductTexts(QLabel* title, QLabel* credit) {
    std::string text;
    getProductName(text);
    title->setText(fromAnsi(text));
    getCreditLine(text);
    credit->setText(fromAnsi(text));
}

void showVersionLines(const TVersionFields& fields, QLabel* version, QLabel* created) {
    version->setText(fromAnsi(fields.versionLine()));
    created->setText(fromAnsi(fields.createdLine()));
}

void drawWindowFrame(QWidget* widget, int thickness) {
    QPainter p(widget);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < thickness; ++i) {
        // Each pass draws one pixel further inside. The -1 keeps the right and bottom lines within
        // the widget: thickness 2 on a 100x50 widget draws (0, 0, 99, 49) and then (1, 1, 97, 47).
        p.drawRect(i, i, widget->width() - 1 - 2 * i, widget->height() - 1 - 2 * i);
    }
}
