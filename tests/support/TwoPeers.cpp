/*
 * Looks for the suite among the comma-separated names of PB_TWO_PEER_SUITES, matching whole names
 * only, case included.
 */
#include <sstream>
#include <string>

#include "tests/support/TwoPeers.hpp"

namespace two_peers {

bool RunsOverSockets(const std::string& suite) {
    std::istringstream listed(PB_TWO_PEER_SUITES);
    for (std::string name; std::getline(listed, name, ',');)
        if (name == suite) return true;
    return false;
}

}  // namespace two_peers
