#pragma once
// An OLE2 compound file (version 3, 512-byte sectors) holding one stream under the root storage.
#include <string_view>

#include "platform/xls/bytes.h"

namespace xls {

// The whole file. The stream is padded with zeros to 4096 bytes when shorter, so that it lives in
// ordinary sectors and the file needs no mini stream. std::length_error "Workbook too large" when
// the stream does not fit the format's 2 GB.
Bytes buildCompoundFile(std::u16string_view streamName, const Bytes& stream);

}  // namespace xls
