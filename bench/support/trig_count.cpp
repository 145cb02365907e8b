/*
 * Wrappers around the long double functions add to one running count and pass the call on. A
 * benchmark reads the count around its work and gives the difference to trigFloor, which makes
 * that many evaluations for comparison.
 */
#include "support/trig_count.h"

#include <cmath>

namespace {
// Never reset: readings of 120 before and 150 after mean 30 evaluations.
long calls = 0;
}

extern "C" {
long double __real_sinl(long double);
long double __real_cosl(long double);
long double __real_tanl(long double);
long double __real_atanl(long double);
long double __real_asinl(long double);
long double __real_acosl(long double);
long double __real_atan2l(long double, long double);
void __real_sincosl(long double, long double*, long double*);

long double __wrap_sinl(long double x) { ++calls; return __real_sinl(x); }
long double __wrap_cosl(long double x) { ++calls; return __real_cosl(x); }
long double __wrap_tanl(long double x) { ++calls; return __real_tanl(x); }
long double __wrap_atanl(long double x) { ++calls; return __real_atanl(x); }
long double __wrap_asinl(long double x) { ++calls; return __real_asinl(x); }
long double __wrap_acosl(long double x) { ++calls; return __real_acosl(x); }
long double __wrap_atan2l(long double y, long double x) { ++calls; return __real_atan2l(y, x); }
void __wrap_sincosl(long double x, long double* s, long double* c) {
    calls += 2;
    __real_sincosl(x, s, c);
}
}

namespace velmaroon::bench {

long trigCalls() { return calls; }

// These calls use the ordinary names, so where the linker wraps them they raise the count too;
// read trigCalls first. A count of 0 returns 0 and leaves x alone.
long double trigFloor(long count, long double& x) {
    long double sum = 0;
    for (long k = 0; k < count; ++k) {
        switch (k % 3) {
            case 0: sum += std::sin(x); break;
            case 1: sum += std::cos(x + 0.7L); break;
            default: sum += std::atan(x - 1.1L); break;
        }
        x += 0.37L;
        // Keeps a running x at or below 6.2: 6.1 steps to 6.47 and wraps to 0.27.
        if (x > 6.2L) x -= 6.2L;
    }
    return sum;
}

}  // namespace velmaroon::bench
