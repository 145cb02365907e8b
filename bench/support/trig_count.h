#pragma once
// The long double trigonometry a piece of work makes, and the floor the
// benchmarks compare that work with. The counting comes from linker wrappers
// around the C library's functions (bench/CMakeLists.txt links them into the
// benchmarks that count).

namespace velmaroon::bench {

// Evaluations of sinl, cosl, tanl, atanl, asinl, acosl and atan2l since the
// program started; a sincosl counts as two.
long trigCalls();

// The floor: `calls` evaluations cycling through sine, cosine and arctangent of
// arguments that change as those of a chart do; x carries the argument from one
// call to the next. Returns the sum, for the benchmark to keep.
long double trigFloor(long calls, long double& x);

}  // namespace velmaroon::bench
