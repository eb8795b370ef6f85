#pragma once
// Frames of the data-interface connection: the byte 0x02, a text, the byte 0x03.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/tcpconnection.h"

inline constexpr char kFrameStart = '\x02';
inline constexpr char kFrameEnd = '\x03';
// Longest text a peer may send before its frame end.
inline constexpr size_t kMaxFrameLength = 65536;

inline std::string makeFrame(std::string_view text) {
    std::string frame;
    frame.reserve(text.size() + 2);
    frame += kFrameStart;
    frame += text;
    frame += kFrameEnd;
    return frame;
}

inline void writeFrame(TcpConnection& connection, std::string_view text) {
    connection.write(makeFrame(text));
}

// Everything up to the next frame end (dropped), the frame start included as it came; nullopt after
// timeoutMs of silence. Fails as TcpConnection::readUntil does.
inline std::optional<std::string> readFrame(TcpConnection& connection, int timeoutMs) {
    return connection.readUntil(kFrameEnd, timeoutMs, kMaxFrameLength);
}
