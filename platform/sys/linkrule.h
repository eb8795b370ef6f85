#pragma once
// Which symbolic links a file we write or append to is reached through: the links the system itself
// would follow for this process, and no other.
#include <string>

struct LinkChainEnd {
    std::string file;      // the end of the chain, or the path itself when it cannot be followed
    bool refused = false;  // a link on the way that the system would not follow
};

// Follows the chain of symbolic links that path starts, as the system would. A chain that loops or
// runs longer than the system's 40 links answers path (an open of it then fails with the system's
// reason); a link that the system would not follow answers path with refused set.
LinkChainEnd FollowLinks(const std::string& path);
