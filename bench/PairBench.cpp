/*
 * Keeps the list of pairs, filled by static PairRegistration objects before main, and runs them.
 * Each side's iteration count comes from one warm-up call, then the pairs alternate which side
 * goes first and the medians and ratio spread are printed. The quick flag shrinks samples and pair
 * counts.
 */
#include "bench/PairBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace partsprite::bench {

namespace {

bool quick = false;

// A function-local static, so registrations from other files' static objects find it built
// whatever order those files start in.
std::vector<PairFigure>& registered() {
    static std::vector<PairFigure> pairs;
    return pairs;
}

// Takes a copy to sort and must not be given an empty vector; with four values it returns the mean
// of the second and third.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Iterations for a sample of at least `seconds`, from one warm-up run of a single iteration.
std::int64_t iterationsFor(const TimedRuns& side, double seconds) {
    // The nanosecond floor keeps a zero reading from dividing by zero: 0.05 s over a 2 ms run
    // gives 25 iterations.
    const double once = std::max(side(1), 1e-9);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds / once)));
}

} // namespace

bool quickRun() {
    return quick;
}

void setQuickRun(bool isQuick) {
    quick = isQuick;
}

int sized(int full, int small) {
    return quick ? small : full;
}

PairRegistration::PairRegistration(PairFigure pair) {
    registered().push_back(std::move(pair));
}

std::string secondsEach(double seconds, std::int64_t runs) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", seconds / static_cast<double>(std::max<std::int64_t>(runs, 1)));
    return text;
}

void runPairs(const std::string& prefix) {
    for (const PairFigure& pair : registered()) {
        if (pair.name.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string note = pair.note ? pair.note() : std::string();
        const double sampleSeconds = quick ? std::min(pair.sampleSeconds, 0.005) : pair.sampleSeconds;
        const std::int64_t figureRuns = iterationsFor(pair.figure, sampleSeconds);
        const std::int64_t floorRuns = iterationsFor(pair.floor, sampleSeconds);
        std::vector<double> figures;
        std::vector<double> floors;
        std::vector<double> ratios;
        // Always odd: 3 when quick, otherwise the larger of 15 and `pairs` with its low bit set,
        // so 20 becomes 21.
        const int count = quick ? 3 : std::max(15, pair.pairs) | 1;
        for (int i = 0; i < count; ++i) {
            double figure = 0;
            double floor = 0;
            // Alternating which side goes first keeps drift or warm caches from always favouring
            // one side.
            if (i % 2 == 0) {
                figure = pair.figure(figureRuns) / static_cast<double>(figureRuns);
                floor = pair.floor(floorRuns) / static_cast<double>(floorRuns);
            } else {
                floor = pair.floor(floorRuns) / static_cast<double>(floorRuns);
                figure = pair.figure(figureRuns) / static_cast<double>(figureRuns);
            }
            figures.push_back(figure);
            floors.push_back(floor);
            // A zero floor gives a zero ratio rather than a division by zero.
            ratios.push_back(floor > 0 ? figure / floor : 0);
        }
        const char* name = pair.name.c_str();
        std::printf("%s.figure %.9g\n", name, median(figures));
        std::printf("%s.floor %.9g\n", name, median(floors));
        std::printf("%s.ratio %.6g\n", name, median(ratios));
        std::printf("%s.low %.6g\n", name, *std::min_element(ratios.begin(), ratios.end()));
        std::printf("%s.high %.6g\n", name, *std::max_element(ratios.begin(), ratios.end()));
        std::printf("%s.pairs %d\n", name, count);
        if (!note.empty()) {
            std::printf("%s.note %s\n", name, note.c_str());
        }
        std::fflush(stdout);
    }
}

} // namespace partsprite::bench
