#pragma once
// The shared string table: every distinct cell text once, in order of first use; text cells refer to
// it by index.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xls/bytes.h"

namespace xls {

class SharedStrings {
  public:
    // The index of the text in the table, adding it on first use; counts every use.
    std::uint32_t add(std::u16string_view text);

    // Appends the SST record (split into CONTINUE records as it grows past one record) and the
    // EXTSST index of it. out holds the stream from its start, so out.size() is a stream offset.
    void write(Bytes& out) const;

  private:
    std::unordered_map<std::u16string, std::uint32_t> index_;
    std::vector<const std::u16string*> texts_;  // keys of index_, whose nodes never move
    std::uint32_t uses_ = 0;
};

}  // namespace xls
