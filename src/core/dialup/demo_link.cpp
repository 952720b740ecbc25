/*
 * Chooses the folder for the simulated link's counters from the environment and returns its path
 * without creating it.
 */
#include "core/dialup/demo_link.h"

#include <cstdlib>

namespace nb {

std::string DemoLinkRoot() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return std::string(runtime) + "/nb3150-demo-link";
    const char* home = std::getenv("HOME");
    return std::string(home && *home == '/' ? home : ".") + "/.cache/nb3150-demo-link";
}

} // namespace nb
