#pragma once
// The listening socket and peer names shared by the servers.
#include <string>

struct sockaddr_storage;

// A socket listening on address ("0.0.0.0" for all interfaces) and port (0: any free port), with
// SO_REUSEADDR and close-on-exec. Throws std::out_of_range for a port outside 0..65535, and NetError
// with the system's words when the address cannot be resolved or bound.
int bindListener(const std::string& address, int port);
// The port a socket is bound to.
int boundPort(int fd);
// The numeric address and port of a peer.
void describePeer(const sockaddr_storage& address, std::string& host, int& port);
