#pragma once
// What a line of pppd's log says about the dial's progress. pppd logs
// nothing when it has opened the port, so the chat script announces it
// with a marker line of its own (chat's SAY goes to pppd's log).
#include <string>
#include <string_view>

namespace nb {

inline constexpr std::string_view kPortOpenedMarker = "nb3150: port opened";

struct PppdLogEvent {
    int state = 0;              // a RasConnState, 0 when the line names none
    std::string interfaceName;  // from "Using interface ppp0"
};

PppdLogEvent ParsePppdLogLine(std::string_view line);

} // namespace nb
