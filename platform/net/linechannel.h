#pragma once
// A connection that carries text lines: what a line protocol needs of its socket, so that the
// protocol can also run over a scripted channel (tests, fuzzing).
#include <string>
#include <string_view>

class LineChannel {
  public:
    virtual ~LineChannel() = default;
    // Waits for the next received line and returns it without its terminator. Throws a NetError.
    virtual std::string readLine() = 0;
    // Sends one line; the channel appends the line end. Throws a NetError.
    virtual void writeLine(std::string_view line) = 0;
    // Closes the connection from our side; a read blocked on another thread fails with
    // SocketClosedError.
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
};
