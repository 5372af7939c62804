#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite::bench {

/// One side of a pair: does its work `iterations` times and returns the seconds that count
/// (a side may leave out work that is not its figure, such as freeing what it built).
using TimedRuns = std::function<double(std::int64_t iterations)>;

/// A figure and its floor, timed in turn in one process so that load elsewhere on the machine,
/// which comes and goes, falls on both alike; the ratio of each pair tells how the two compare.
struct PairFigure {
    /// `takenPairs` below 15 count as 15; `explain` may be empty.
    PairFigure(std::string figureName, TimedRuns timedFigure, TimedRuns timedFloor, int takenPairs = 21,
               double secondsASample = 0.05, std::function<std::string()> explain = {})
        : name(std::move(figureName)), figure(std::move(timedFigure)), floor(std::move(timedFloor)),
          pairs(takenPairs), sampleSeconds(secondsASample), note(std::move(explain)) {}

    std::string name;
    TimedRuns figure;
    TimedRuns floor;
    /// Pairs to take (odd, so that the median is one of them); at least 15.
    int pairs;
    /// Seconds a side's sample should last at least: its iterations are counted for that.
    double sampleSeconds;
    /// Called once before timing; what it returns is printed as the pair's note (empty: none).
    std::function<std::string()> note;
};

/// Registers `pair` for runPairs; for static objects of the benchmark files.
struct PairRegistration {
    explicit PairRegistration(PairFigure pair);
};

/// Whether this is a quick run (scripts/bench --quick), which sees that every figure is measured
/// and written, on small inputs and with few pairs, rather than weighing any. Set before the first
/// pair is timed, since the inputs are made on first use.
bool quickRun();
void setQuickRun(bool quick);
/// `full` in a whole run, `quick` in a quick one: the size of an input.
int sized(int full, int quick);

/// Times every registered pair whose name starts with `prefix`: a warm-up run of each side,
/// then the pairs, the side that goes first alternating. Prints "NAME.KEY VALUE" lines: figure
/// and floor (median seconds per iteration), ratio, low and high (median, lowest and highest of
/// the pairs' figure over floor), pairs, and the note when there is one.
void runPairs(const std::string& prefix);

/// `seconds` over `runs` as a pair's note gives a time (seconds, six significant digits).
std::string secondsEach(double seconds, std::int64_t runs);

/// The seconds that `iterations` calls of `work` take, by the clock on the wall.
template <class Work> double timeRuns(std::int64_t iterations, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        work();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace partsprite::bench
