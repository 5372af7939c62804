// The benchmarks run with the library started without a display, as the unit tests do: memory
// bitmaps, the built-in font and makecol then work, and `screen` is whatever a benchmark sets.
//
// With --pairs [--quick] [PREFIX] it times the registered pairs instead (figure and floor in turn,
// see PairBench.h; --quick on small inputs with few pairs), which is what scripts/bench puts in its
// table; the Google Benchmark functions stay
// for looking at one figure alone and for counting instructions under callgrind.
#include "bench/PairBench.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "partsprite_bench: cannot start the Allegro library: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(24);
    if (argc > 1 && std::string(argv[1]) == "--pairs") {
        std::string prefix;
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == "--quick") {
                partsprite::bench::setQuickRun(true);
            } else {
                prefix = argv[i];
            }
        }
        partsprite::bench::runPairs(prefix);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
END_OF_MAIN()
