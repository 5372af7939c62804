// The benchmarks run with the library started without a display, as the unit tests do: memory
// bitmaps, the built-in font and makecol then work, and `screen` is whatever a benchmark sets.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "partsprite_bench: cannot start the Allegro library: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(24);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
END_OF_MAIN()
