#pragma once
// The calls a piece of work makes to the mathematics library, with their
// arguments, recorded so that a benchmark can replay exactly those calls as the
// floor of that work. The recording comes from linker wrappers around the C
// library's double functions (bench/CMakeLists.txt links them into the
// benchmarks that record); while nothing records, a wrapped call costs one test
// of a flag more than the plain call.
#include <functional>
#include <string>
#include <vector>

namespace velmaroon::bench {

// The arguments of every call, by function, each list in the order of the calls.
struct MathCalls {
    std::vector<double> sin, cos, sincos, tan, atan, asin, sqrt;
    std::vector<double> fmod, fmax, fmin;     // first arguments
    std::vector<double> fmod2, fmax2, fmin2;  // second arguments

    long count() const;  // every call, a sincos counted once
    // "sin 40, cos 31, sincos 22, ..." for the functions that were called.
    std::string summary() const;
    void append(const MathCalls& other);
};

// The calls `work` makes.
MathCalls recordMathCalls(const std::function<void()>& work);

// Makes every recorded call again, function by function, straight into the C
// library (no wrapper); returns the sum of the results for the benchmark to keep.
// Each function's calls run back to back, without the work's own order or
// dependencies between them, so the replay is a floor: no faster way to make
// these calls exists.
double replayMathCalls(const MathCalls& calls);

}  // namespace velmaroon::bench
