#pragma once
// Rich text on the clipboard: the document under "text/rtf", as word processors take it. Only the
// rich text is placed; no plain-text alternative.
#include <string>

void PutRtfOnClipboard(const std::string& doc);
