#pragma once
// What the remote controller's connection reports to its owner (the remote controller window, or a
// test) and asks of it. Calls come on the worker thread unless said otherwise: the owner hands log
// lines and refreshes over to its GUI thread and must not wait there for the worker.
#include <string>

class _Competition;

class RemoteControllerOwner {
  public:
    // One line of the operator's protocol log.
    virtual void log(int controllerNo, const std::string& line) = 0;
    // The two text options, read whenever a reply is built.
    virtual bool utf8Encoded() = 0;           // "Transfer utf8 encoded"
    virtual bool escapeSpecialSymbols() = 0;  // "Escape Special Symbols ; and ,"
    // Marks of this skater were stored: raise the championship's marks event and note the skater.
    virtual void marksStored(_Competition* competition, int skater) = 0;
    // A pass of the command loop ended: refresh the window's controls.
    virtual void passEnded(int controllerNo) = 0;
    // The connection came up (on the thread that connected) or went down (on the thread that
    // disconnected, or on the worker when the server closed it or the protocol ended it).
    virtual void connected(int controllerNo) = 0;
    virtual void disconnected(int controllerNo) = 0;

  protected:
    ~RemoteControllerOwner() = default;
};
