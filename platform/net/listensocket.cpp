/*
 * Opens the listening socket for a server and turns socket addresses into numeric host and port
 * text. bindListener resolves the address and binds the first result that accepts. boundPort reads
 * the bound port back through describePeer, which a server also uses for each accepted peer.
 */
#include "platform/net/listensocket.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/net/neterror.h"
#include "platform/net/socketio.h"

void describePeer(const sockaddr_storage& address, std::string& host, int& port) {
    // Both buffers start empty, so when getnameinfo fails the host comes out empty and atoi of the
    // empty service gives port 0.
    char text[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    ::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, text, sizeof text, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
    host = text;
    port = std::atoi(service);
}

int bindListener(const std::string& address, int port) {
    if (port < 0 || port > 65535) {
        throw std::out_of_range("Port number out of range (0..65535): " + std::to_string(port));
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV matches the decimal service string built below, so no service-name lookup
    // takes place.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    const int lookup = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &addresses);
    if (lookup != 0) {
        throw NetError("Can't resolve address " + address + ": " + ::gai_strerror(lookup));
    }
    int fd = -1;
    int error = 0;
    // Tries each resolved address in turn and stops at the first that both binds and listens;
    // error keeps the errno of the latest failure, which is what the thrown message reports.
    for (const addrinfo* a = addresses; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            error = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(addresses);
    if (fd < 0) {
        throw NetError("Can't listen on " + address + ":" + service + ": " + socketErrorText(error));
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    std::string host;
    int port = 0;
    describePeer(address, host, port);
    return port;
}
