#pragma once
// The pictures of the splash, the about window and the two information pages. They are drawn here
// rather than shipped as image files, so they scale cleanly and need no resource files.
#include <QIcon>
#include <QPixmap>

QPixmap SplashPicture(const QSize& size);
QPixmap AboutPicture(const QSize& size);
// The faint background of the information pages.
QPixmap LogoPicture(const QSize& size);
// Tool-bar pictures the style has none of.
QIcon PrintIcon();
QIcon CopyIcon();
