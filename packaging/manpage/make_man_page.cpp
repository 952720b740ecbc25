// nb3150-manpage SECTIONS.roff OUT.1: the manual page from the program's
// own usage and version texts, with the hand-written sections after them.
#include "core/remote/command_line.h"
#include "usage_man_page.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nb3150-manpage SECTIONS.roff OUT.1\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream sections;
    sections << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "nb3150-manpage: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << nb::UsageToManPage(nb::UsageText(), nb::VersionText(), sections.str());
    out.close();
    if (!out) {
        std::fprintf(stderr, "nb3150-manpage: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
