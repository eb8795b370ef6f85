#pragma once
// Failures of a network connection. The worker that reads a connection needs to tell them apart:
// a socket closed by our own side ends one pass quietly, everything else ends the worker.
#include <stdexcept>
#include <string>

// Base of every connection failure.
class NetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A read or write failed because our own side closed the socket under it (another thread
// disconnected while this one waited).
class SocketClosedError : public NetError {
  public:
    SocketClosedError() : NetError("Socket closed") {}
};

// The peer closed the connection in order.
class ConnectionClosedError : public NetError {
  public:
    ConnectionClosedError() : NetError("Connection closed gracefully") {}
};

// The connection broke: reset, aborted, or any other socket error.
class ConnectionLostError : public NetError {
  public:
    using NetError::NetError;
};

// A read or write on a client that is not connected.
class NotConnectedError : public NetError {
  public:
    NotConnectedError() : NetError("Not connected") {}
};

// A received line grew beyond the allowed length before its terminator arrived.
class LineTooLongError : public NetError {
  public:
    LineTooLongError() : NetError("Maximum line length exceeded") {}
};
