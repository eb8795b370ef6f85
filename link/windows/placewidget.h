#pragma once
// The remote windows have a fixed layout: each control is placed by hand, at its position and size.
#include <QWidget>

// A new control of type W on the parent, named so that it can be found, at left/top with the width
// and height.
template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}
