#pragma once
// The simulated data link of --simulate: the stand-in pppd keeps its
// interface's byte counters here, laid out as sysfs lays them out, and the
// program reads them from here instead of from /sys.
#include <string>

namespace nb {

// In the user's runtime folder, else in their cache folder.
std::string DemoLinkRoot();

} // namespace nb
