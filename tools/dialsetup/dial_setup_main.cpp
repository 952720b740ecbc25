// nb3150-dial-setup NUMBER DEVICE
//
// Run as root (pkexec, under the polkit action com.lumo.nb3150.dial-setup):
// writes /etc/ppp/peers/nb3150 for DEVICE and /etc/chatscripts/nb3150 for
// NUMBER, and nothing else. NUMBER is 1 to 32 of 0-9 * # +; DEVICE is a path
// under /dev of letters, digits and / _ . -. Anything else is refused before
// a file is touched. Exit status: 0 written, 2 refused, 1 a file could not
// be written.
#include "core/dialup/system_peer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: nb3150-dial-setup NUMBER DEVICE\n", stderr);
        return 2;
    }
    ::umask(022);
    switch (nb::WriteSystemDialSetup(nb::kSystemPeerFolder, nb::kSystemChatFolder, argv[1], argv[2])) {
    case 1: return 0;
    case 0:
        // The refused values are not echoed: they may hold anything.
        std::fputs("nb3150-dial-setup: refused: NUMBER must be 1 to 32 of 0-9 * # + and DEVICE a path "
                   "under /dev of letters, digits and / _ . -\n",
                   stderr);
        return 2;
    default:
        std::fprintf(stderr, "nb3150-dial-setup: cannot write the dial-up files: %s\n", std::strerror(errno));
        return 1;
    }
}
