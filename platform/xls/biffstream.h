#pragma once
// The "Workbook" stream of an XLS file: the workbook globals, then one substream per sheet.
#include "platform/xls/bytes.h"
#include "platform/xls/workbook.h"

namespace xls {

Bytes buildWorkbookStream(const Workbook& workbook);

}  // namespace xls
