#pragma once
// The one face every list is set in, made for a painter that draws in twips. The name "Arial Narrow"
// is asked for first; fontconfig resolves it to the metric-compatible "Liberation Sans Narrow", which
// is also named so that the face is found where no alias is configured.
#include <QFont>

// Style bits of listFont.
enum : unsigned char {
    LIST_FONT_BOLD = 1,
    LIST_FONT_ITALIC = 2,
    LIST_FONT_UNDERLINE = 4,
    LIST_FONT_STRIKEOUT = 8
};

// The font height in twips of a size in tenths of a point on a device of dpi pixels per inch: the
// size is first turned into whole device pixels (in tenths) and back, as the device would draw it,
// then rounded to the nearest twip. 144 (14.4 pt) gives 288 at 96 and at 1200 dpi.
int listFontHeight(int sizeTenths, double dpi);

// The list face at sizeTenths for a device of dpi pixels per inch, its pixel size in twips (the
// painter is scaled by dpi/1440); height, when given, receives the font height in twips.
QFont listFont(int sizeTenths, unsigned char style, double dpi, int* height = nullptr);
