#pragma once
// The program's per-user settings (the remote controller's hosts and ports, the RollArt database
// file): one store for the whole program, under the user's configuration folder.
//     std::unique_ptr<QSettings> settings = programSettings();
//     settings->beginGroup("RemoteController");
#include <memory>

class QSettings;

std::unique_ptr<QSettings> programSettings();
