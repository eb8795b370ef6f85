#include "link/windows/programsettings.h"

#include <QSettings>

// Each call returns its own native-format, per-user store for the program's settings.
std::unique_ptr<QSettings> programSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Brovik"), QStringLiteral("Scorvane"));
}
