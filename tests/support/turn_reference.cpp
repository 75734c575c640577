// The suite's first test: times the turn bound's reference work on this
// machine, in this build, while no other test runs (CTest runs it alone), and
// writes the seconds to the file its argument names, which every test
// program then reads (MW_TURN_REFERENCE; kit/testing/reference_work.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/testing/reference_work.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const double seconds = kit::testing::quietReferenceWorkSeconds();
    const std::filesystem::path file = argv[1];
    const std::filesystem::path written = file.string() + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out.precision(6);
        out << std::fixed << seconds << "\n";
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", written.c_str());
            return 1;
        }
    }
    std::filesystem::rename(written, file);
    std::printf("The turn bound's reference work takes %.1f ms on this machine when quiet\n", seconds * 1000);
    return 0;
}
