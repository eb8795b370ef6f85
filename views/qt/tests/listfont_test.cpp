// The list face and its sizes.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include "views/qt/listfont.h"

// Without the narrow face installed fontconfig falls back silently to a much wider one, and every
// list overflows its columns.
TEST(ListFont, ArialNarrowResolvesToLiberationSansNarrow) {
    for (unsigned char style : {static_cast<unsigned char>(0), static_cast<unsigned char>(LIST_FONT_BOLD)}) {
        const QFont font = listFont(120, style, 96);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans Narrow")) << int(style);
        EXPECT_EQ(info.bold(), style == LIST_FONT_BOLD);
    }
    // Narrow indeed: the same text is clearly shorter than in the regular width of the family.
    QFont regular = listFont(120, 0, 96);
    regular.setFamilies({QStringLiteral("Liberation Sans")});
    const QString text = QStringLiteral("Championship of the roller skaters");
    EXPECT_LT(QFontMetricsF(listFont(120, 0, 96)).horizontalAdvance(text),
              0.9 * QFontMetricsF(regular).horizontalAdvance(text));
}

TEST(ListFont, HeightInTwipsIsTheSizeAsTheDeviceDrawsIt) {
    struct Case {
        int size;
        double dpi;
        int twips;
    };
    const Case cases[] = {
        {144, 96, 288},                                    // 14.4 pt: 19.2 px
        {144, 1200, 288}, {120, 96, 240},  {80, 96, 159},  // 10.67 px is drawn as 10.6
        {80, 1200, 160},  {100, 600, 200}, {0, 96, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listFontHeight(c.size, c.dpi), c.twips) << c.size << " at " << c.dpi;
        int height = -1;
        const QFont font = listFont(c.size, 0, c.dpi, &height);
        EXPECT_EQ(height, c.twips);
        EXPECT_EQ(font.pixelSize(), c.twips > 0 ? c.twips : 1);
    }
}
