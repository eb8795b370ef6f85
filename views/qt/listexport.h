#pragma once
// The export entry of the main window's "Export..." command: the save dialog, through the UI
// services, that names the spreadsheet file a list is exported to.
#include <string>

class _Competition;

// "Export of <name> as XLS File", proposing "<name> - Filename.xls" in the championship folder
// ("Export as XLS File" and "Filename.xls" for a competition without a name), Excel files only, ".xls"
// added to a name without an extension. True after OK, with the chosen path in the file system's
// encoding. The competition's name is read under its lock, which is let go before the dialog.
bool askListExportPath(_Competition* pComp, std::string& path);
