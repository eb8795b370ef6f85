#include "model/text/strpool.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

unsigned toStrPool::PutString(std::string_view text) {
    const unsigned n = text.size() < kMaxLength ? static_cast<unsigned>(text.size()) : kMaxLength;
    const unsigned start = GetFillLevel();
    const unsigned needed = start + n + 1;
    if (needed >= kLimit) {
        FatalError("PutString", "Buffer overflow (implementation limit reached).");
    }
    if (needed >= GetCapacity()) {
        // One growth is always enough: a string needs at most 256 bytes, the block grows by at least
        // that much.
        TryToExtendTheBufferOrAbort();
    }
    unsigned char* data = Data();
    data[start] = static_cast<unsigned char>(n);
    std::memcpy(data + start + 1, text.data(), n);
    SetFillLevel(needed);
    return start + 1;
}

std::string_view toStrPool::View(unsigned handle) const {
    if (handle == 0 || handle > GetFillLevel()) {
        return "";  // not a null view: the bounded copies hand its data to memcpy
    }
    const unsigned char* data = Data();
    // A handle from PutString always lies within the fill level; one that does not is read no further.
    const unsigned n = std::min<unsigned>(data[handle - 1], GetFillLevel() - handle);
    return {reinterpret_cast<const char*>(data + handle), n};
}

void toStrPool::GetString(unsigned handle, char* out, size_t size) const {
    copyTerminated(out, size, View(handle));
}

unsigned toStrPool::GetLength(unsigned handle) const {
    return static_cast<unsigned>(View(handle).size());
}

bool toStrPool::IsEqual(unsigned handle, std::string_view text) const {
    return handle != 0 && View(handle) == text;
}

void toStrPool::PrintString(unsigned handle) const {
    const std::string_view text = View(handle);
    DebugPrintf("%.*s", static_cast<int>(text.size()), text.data());
}
