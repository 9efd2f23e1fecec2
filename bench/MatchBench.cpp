// How long the group walk, a burst and whole throws take, from a typical throw to the worst
// boards, and how the walk compares with the list-building walk it replaced.
//
// Bubbles own textures, so this needs an X display; sound plays into nothing:
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/dev/bench/quorvane_match_bench
//
// Every bubble made loads the bubble image, as in the game, from the Assets folder that the
// build paints.

#include "board/Board.h"
#include "layout/AssetPaths.h"
#include "support/BoardBuilder.h"
#include "support/ReferenceWalk.h"

#include <SFML/Window/Context.hpp>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

void walkFourFullRows(benchmark::State& state) {
    Board board;
    fillGrid(board, fullRows(4));
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.collectGroup(3, 0, WalkStep::None));
    }
}

void listWalkFourFullRows(benchmark::State& state) {
    Board board;
    fillGrid(board, fullRows(4));
    for (auto _ : state) {
        benchmark::DoNotOptimize(listWalk(board, 3, 0, WalkStep::None, 0));
    }
}

void walkFullBoard(benchmark::State& state) {
    Board board;
    fillGrid(board, fullRows(Grid::Rows));
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.collectGroup(Grid::BottomRow, 0, WalkStep::None));
    }
}

// One bubble made and destroyed: the texture load that every thrown bubble pays for.
void bubbleLife(benchmark::State& state) {
    for (auto _ : state) {
        delete new Bubble(0.f, 0.f, BubbleColour::Red);
    }
}

// A burst of whole full rows: the walk plus destroying every bubble of the group.
void burstFullRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Board board;
    for (auto _ : state) {
        state.PauseTiming();
        fillGrid(board, fullRows(rows));
        state.ResumeTiming();
        benchmark::DoNotOptimize(board.matchAt(rows - 1, 0));
    }
}

struct ThrowSetup {
    std::vector<std::string> rows;
    int column;
    int colour;
    int count;
};

void timeThrows(benchmark::State& state, const std::vector<ThrowSetup>& throws) {
    Board board;
    std::size_t next = 0;
    std::int64_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ThrowSetup& toss = throws[next];
        next = (next + 1) % throws.size();
        fillGrid(board, toss.rows);
        state.ResumeTiming();
        const ThrowResult result = board.throwBubbles(toss.column, toss.colour, toss.count);
        points += result.points;
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}

// Ragged columns of two to eight bubbles in all four colours, and a throw of one to three
// that fits, as in the middle of a game.
std::vector<ThrowSetup> typicalThrows() {
    std::mt19937 random(2026);
    std::vector<ThrowSetup> throws;
    while (throws.size() < 64) {
        ThrowSetup toss{randomBoard(random, 2, 8), 0, 0, 0};
        toss.column = std::uniform_int_distribution<int>(0, Grid::LastColumn)(random);
        toss.colour = std::uniform_int_distribution<int>(0, 3)(random);
        toss.count = std::uniform_int_distribution<int>(1, 3)(random);
        int height = 0;
        for (const std::string& row : toss.rows) {
            height += row[static_cast<std::size_t>(toss.column)] != '.' ? 1 : 0;
        }
        if (height + toss.count < Grid::Rows) {
            throws.push_back(toss);
        }
    }
    return throws;
}

void typicalThrow(benchmark::State& state) {
    timeThrows(state, typicalThrows());
}

// Ten layers of three in columns 4 to 6, each layer one colour. The Red thrown into column 3
// bursts the top layer; then each settling pass lifts the next layer into the gap, where it
// bursts in turn: ten bursts in one throw.
void longChainThrow(benchmark::State& state) {
    std::vector<std::string> rows = {std::string(Grid::Columns, 'G')};
    const std::string layers = "RBY";
    for (int r = 1; r <= 10; ++r) {
        rows.push_back("...." + std::string(3, layers[static_cast<std::size_t>((r - 1) % 3)]));
    }
    timeThrows(state, {{rows, 3, BubbleColour::Red, 1}});
}

// The largest group a throw can make: one more of the colour under ten full rows.
void throwUnderTenFullRows(benchmark::State& state) {
    timeThrows(state, {{fullRows(10), 0, BubbleColour::Green, 1}});
}

void throwUnderFourFullRows(benchmark::State& state) {
    timeThrows(state, {{fullRows(4), 0, BubbleColour::Green, 1}});
}

const char* const walkName = "walk/fourFullRows";
const char* const listWalkName = "listWalk/fourFullRows";

// Prints the table as usual, then how many times faster the walk is than the list.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain columns, no colour codes, so that the figures read the same in a log.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                secondsPerRun[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void Finalize() override {
        const auto walk = secondsPerRun.find(walkName);
        const auto list = secondsPerRun.find(listWalkName);
        if (walk != secondsPerRun.end() && list != secondsPerRun.end() && walk->second > 0.) {
            GetOutputStream() << "At four full rows the walk is " << list->second / walk->second
                              << " times faster than the list-building walk.\n";
        }
        ConsoleReporter::Finalize();
    }

private:
    std::map<std::string, double> secondsPerRun;
};

// The game reads "Assets/..." from its working folder, and the build paints them into its own
// folder: go there unless an Assets folder is already at hand.
void enterAssetFolder() {
    namespace fs = std::filesystem;
    const char* const bubbleImage = AssetPaths::BubbleImage;
    if (fs::exists(bubbleImage)) {
        return;
    }
    std::error_code failed;
    fs::current_path(QUORVANE_ASSET_ROOT, failed);
    if (failed || !fs::exists(bubbleImage)) {
        std::cerr << "No " << bubbleImage << " here nor in " << QUORVANE_ASSET_ROOT
                  << ": the figures leave out loading the bubble image\n";
    }
}

} // namespace

BENCHMARK(walkFourFullRows)->Name(walkName);
BENCHMARK(listWalkFourFullRows)->Name(listWalkName)->Unit(benchmark::kMicrosecond);
BENCHMARK(walkFullBoard)->Name("walk/fullBoard");
BENCHMARK(bubbleLife)->Name("bubble/createAndDestroy")->Unit(benchmark::kMicrosecond);

// Each of these builds a fresh board outside the timing, which costs far more than what is
// timed, so they are given less time to keep the whole run short.
constexpr double boardRunSeconds = 0.1;
BENCHMARK(burstFullRows)
    ->Name("burst/fullRows")
    ->Arg(4)
    ->Arg(Grid::Rows)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(boardRunSeconds);
BENCHMARK(typicalThrow)
    ->Name("throw/typical")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(boardRunSeconds);
BENCHMARK(longChainThrow)
    ->Name("throw/longChain")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(boardRunSeconds);
BENCHMARK(throwUnderFourFullRows)
    ->Name("throw/underFourFullRows")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(boardRunSeconds);
BENCHMARK(throwUnderTenFullRows)
    ->Name("throw/underTenFullRows")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(boardRunSeconds);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    enterAssetFolder();
    // The game draws into a window whose context stays active; without one, every texture load
    // and release would switch a context on and off and swamp the figures.
    const sf::Context context;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
