#pragma once
// The main window's "Remote Controller..." command.
class TFrmRemoteController;
class TFrmRemAddComp;

// While a controller is connected or still holds its competition the window is only shown: the event
// map stays as it is, with its events bound. Otherwise the championship folder's event map is read (or
// built and written when there is none) and the window is shown, not modal; a folder without a mapping
// gets the selection dialog, modally. A map file that cannot be read is reported in a "Remote
// controller" box with the reader's text, and nothing more is shown.
void RemoteControllerCommand(TFrmRemoteController& window, TFrmRemAddComp& dialog);
