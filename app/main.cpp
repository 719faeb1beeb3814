// Entry point of the main program ksx13.
#include "app/release.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
            return 0;
        }
    }
    std::fprintf(stderr, "%s Release %s: the session is not available yet; try --version.\n",
                 ksx::kProgramName, ksx::kRelease);
    return 1;
}
