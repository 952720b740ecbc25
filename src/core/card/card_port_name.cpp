/*
 * Keeps one process-wide port name, empty until a caller assigns it.
 */
#include "core/card/card_port_name.h"

namespace nb {

std::string& CardPortName() {
    static std::string name;
    return name;
}

} // namespace nb
