#include "views/qt/listfont.h"

#include <cmath>

#include <QStringList>

int listFontHeight(int sizeTenths, double dpi) {
    if (dpi <= 0) {
        return 0;
    }
    // Ten times the height in device pixels, whole; then back to twips as a device-to-logical
    // conversion rounds, and a tenth of that to the nearest whole twip.
    const float pixelsPerInch = static_cast<float>(dpi);
    const auto tenthPixels = static_cast<long>(static_cast<float>(sizeTenths) * pixelsPerInch / 72.0f);
    const long logical = std::lround(static_cast<double>(tenthPixels) * 1440.0 / dpi);
    return static_cast<int>(std::labs(logical) * 0.1 + 0.5);
}

QFont listFont(int sizeTenths, unsigned char style, double dpi, int* height) {
    const int h = listFontHeight(sizeTenths, dpi);
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    font.setStyleHint(QFont::SansSerif);
    // Qt refuses a pixel size below 1; such a font draws nothing readable anyway.
    font.setPixelSize(h > 0 ? h : 1);
    font.setBold((style & LIST_FONT_BOLD) != 0);
    font.setItalic((style & LIST_FONT_ITALIC) != 0);
    font.setUnderline((style & LIST_FONT_UNDERLINE) != 0);
    font.setStrikeOut((style & LIST_FONT_STRIKEOUT) != 0);
    // Outlines unhinted and unkerned: the advance of a text is then the same on the screen and on
    // paper, so a column that fits on the preview fits on the printed page.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    if (height != nullptr) {
        *height = h;
    }
    return font;
}
