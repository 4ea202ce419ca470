/*
 * Turns the command line into a monkey::Options, builds one Monkey from it and makes the result of
 * Run the exit status. Arguments are read left to right over the defaults in Options, and the
 * first one that can't be used ends the program with status 2 before a Monkey exists.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Monkey.h"

namespace {

// The defaults quoted here (10,000 inputs, 100,000 between reports, 120 seconds) are typed by hand
// and have to change together with those in Options.
constexpr const char* kUsage =
    "usage: orchard-monkey [--seed N] [--inputs N] [--report-every N] [--data-dir DIR] [--keep-data]\n"
    "                      [--keep-going] [--no-quits] [--scene NAME] [--stall-seconds S]\n"
    "                      [--fault-on TEXT]...\n"
    "\n"
    "Plays the whole game headless with random taps, drags, swipes, keys, pauses and quits, all\n"
    "drawn from the seed, and checks as it goes that nothing crashes or hangs, that coins and tool\n"
    "counts stay at or above zero and that every record and saved game in the store reads. Prints\n"
    "the seed at the start and with every fault, and the resident memory at 1,000 and 10,000\n"
    "inputs, every --report-every inputs (100,000) and at the end.\n"
    "  --inputs N         how many inputs (10,000)\n"
    "  --data-dir DIR     the data folder (a fresh temporary one, removed after a clean run)\n"
    "  --keep-going       report every distinct fault instead of stopping at the first\n"
    "  --no-quits         one session throughout: no quits, no kills, no back key on the menu\n"
    "  --scene NAME       stay on one scene: jumps and restarts go back to it\n"
    "  --fault-on TEXT    a warning in the log that holds TEXT counts as a fault (errors always do)\n"
    "  --stall-seconds S  real seconds one input may take before it counts as a hang (120)\n"
    "Exit status: 0 nothing found, 1 a fault, 2 a wrong command line, 3 a hang.\n";

// Accepts a whole, non-negative decimal number: "12x" fails because strtoll stops at the x, ""
// because nothing was there to read. out is overwritten even on failure.
bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that needs a value but comes last matches no branch below and ends in the usage
        // error.
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--keep-data") {
            options.keepData = true;
        } else if (arg == "--no-quits") {
            options.quits = false;
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else if (hasValue && arg == "--data-dir") {
            options.dataDir = argv[++i];
        } else if (hasValue && arg == "--fault-on") {
            options.faultOn.push_back(argv[++i]);
        } else if (hasValue && arg == "--scene") {
            // The value is checked before i moves on, so "--seed 12x" is reported as "--seed".
            // Stall seconds pass through Number too, so "0.5" is refused although the field is a
            // double.
            options.scene = argv[++i];
        } else if (hasValue && (arg == "--seed" || arg == "--inputs" || arg == "--report-every" || arg == "--stall-seconds") &&
                   Number(argv[i + 1], n)) {
            ++i;
            if (arg == "--seed") options.seed = static_cast<std::uint64_t>(n);
            else if (arg == "--inputs") options.inputs = static_cast<long>(n);
            else if (arg == "--report-every") options.reportEvery = static_cast<long>(n);
            else options.stallSeconds = static_cast<double>(n);
        } else {
            std::fprintf(stderr, "orchard-monkey: cannot use \"%s\"\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // Construction sits inside the try as well, so an exception from the constructor or from Run
    // gives a message and status 2, the same status as a bad argument.
    try {
        monkey::Monkey m(options);
        return m.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orchard-monkey: %s\n", e.what());
        return 2;
    }
}
