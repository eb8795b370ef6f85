#pragma once
// Small helpers the program's own fixed-layout windows share.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QPainter;
class QWidget;
struct TVersionFields;

// "Arial" at a point size (fontconfig gives its metric twin on Linux).
QFont arialFont(int pointSize, bool bold, bool italic);
// A label at a fixed place that lets clicks through to its window and draws no background.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font = QFont());
void setWhiteBackground(QWidget* widget);
// Top-left corner that centres a window of this size on the primary screen.
QPoint centredOnScreen(const QSize& size);
// The product title and the credit line into their labels (splash and about window).
void showProductTexts(QLabel* title, QLabel* credit);
// "Version: ..." and "Created: ..." into their labels.
void showVersionLines(const TVersionFields& fields, QLabel* version, QLabel* created);
// A black frame of the given thickness along the widget's edge.
void drawWindowFrame(QWidget* widget, int thickness);
