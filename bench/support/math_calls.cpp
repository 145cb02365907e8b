/*
 * Linker wrappers take the place of ten double functions of the mathematics library, pass each
 * call on to the real one and, while a recording is on, first note its arguments. A pointer shared
 * by the whole file ties them to recordMathCalls, which aims it at a fresh record while the work
 * runs. The finished record can then be counted, summed up, joined to another or replayed past the
 * wrappers.
 */
#include "support/math_calls.h"

namespace {
// Null while nothing records. It has no lock, so the work and its library calls belong on one
// thread.
velmaroon::bench::MathCalls* recording = nullptr;
}

extern "C" {
// Under the linker's wrap option a call to sin lands in __wrap_sin, and __real_sin reaches the
// library's own; C linkage keeps the names unmangled so that they match.
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_tan(double);
double __real_atan(double);
double __real_asin(double);
double __real_sqrt(double);
double __real_fmod(double, double);
double __real_fmax(double, double);
double __real_fmin(double, double);

double __wrap_sin(double x) {
    if (recording) recording->sin.push_back(x);
    return __real_sin(x);
}
double __wrap_cos(double x) {
    if (recording) recording->cos.push_back(x);
    return __real_cos(x);
}
void __wrap_sincos(double x, double* s, double* c) {
    if (recording) recording->sincos.push_back(x);
    __real_sincos(x, s, c);
}
double __wrap_tan(double x) {
    if (recording) recording->tan.push_back(x);
    return __real_tan(x);
}
double __wrap_atan(double x) {
    if (recording) recording->atan.push_back(x);
    return __real_atan(x);
}
double __wrap_asin(double x) {
    if (recording) recording->asin.push_back(x);
    return __real_asin(x);
}
double __wrap_sqrt(double x) {
    if (recording) recording->sqrt.push_back(x);
    return __real_sqrt(x);
}
double __wrap_fmod(double x, double y) {
    // The comma puts both pushes under the one test, so fmod[k] and fmod2[k] belong to the same
    // call.
    if (recording) recording->fmod.push_back(x), recording->fmod2.push_back(y);
    return __real_fmod(x, y);
}
double __wrap_fmax(double x, double y) {
    if (recording) recording->fmax.push_back(x), recording->fmax2.push_back(y);
    return __real_fmax(x, y);
}
double __wrap_fmin(double x, double y) {
    if (recording) recording->fmin.push_back(x), recording->fmin2.push_back(y);
    return __real_fmin(x, y);
}
}

namespace velmaroon::bench {

long MathCalls::count() const {
    // The second-argument lists stay out, or each fmod, fmax and fmin would count twice.
    return static_cast<long>(sin.size() + cos.size() + sincos.size() + tan.size() + atan.size() + asin.size() +
                             sqrt.size() + fmod.size() + fmax.size() + fmin.size());
}

std::string MathCalls::summary() const {
    std::string text;
    const auto add = [&](const char* name, const std::vector<double>& args) {
        if (args.empty()) return;
        // Skipped functions leave no stray comma: 2 sines and 1 tangent give "sin 2, tan 1".
        if (!text.empty()) text += ", ";
        text += name + std::string(" ") + std::to_string(args.size());
    };
    add("sin", sin);
    add("cos", cos);
    add("sincos", sincos);
    add("tan", tan);
    add("atan", atan);
    add("asin", asin);
    add("sqrt", sqrt);
    add("fmod", fmod);
    add("fmax", fmax);
    add("fmin", fmin);
    return text;
}

// The second arguments move along with the first, which keeps the pairs aligned. o must be another
// object, since a vector cannot insert its own range.
void MathCalls::append(const MathCalls& o) {
    // clang-format off
    for (auto [to, from] : {std::pair{&sin, &o.sin}, {&cos, &o.cos}, {&sincos, &o.sincos}, {&tan, &o.tan},
                            {&atan, &o.atan}, {&asin, &o.asin}, {&sqrt, &o.sqrt}, {&fmod, &o.fmod},
                            {&fmax, &o.fmax}, {&fmin, &o.fmin}, {&fmod2, &o.fmod2}, {&fmax2, &o.fmax2},
                            // clang-format on
                            {&fmin2, &o.fmin2}})
        to->insert(to->end(), from->begin(), from->end());
}

MathCalls recordMathCalls(const std::function<void()>& work) {
    MathCalls calls;
    recording = &calls;
    work();
    // Cleared before the record is handed over, so that later library calls no longer write to it.
    recording = nullptr;
    return calls;
}

double replayMathCalls(const MathCalls& c) {
    double sum = 0;
    for (double x : c.sin) sum += __real_sin(x);
    for (double x : c.cos) sum += __real_cos(x);
    for (double x : c.sincos) {
        double s, co;
        __real_sincos(x, &s, &co);
        // Both results enter the sum, so neither goes unused.
        sum += s + co;
    }
    for (double x : c.tan) sum += __real_tan(x);
    for (double x : c.atan) sum += __real_atan(x);
    for (double x : c.asin) sum += __real_asin(x);
    for (double x : c.sqrt) sum += __real_sqrt(x);
    for (std::size_t k = 0; k < c.fmod.size(); ++k) sum += __real_fmod(c.fmod[k], c.fmod2[k]);
    for (std::size_t k = 0; k < c.fmax.size(); ++k) sum += __real_fmax(c.fmax[k], c.fmax2[k]);
    for (std::size_t k = 0; k < c.fmin.size(); ++k) sum += __real_fmin(c.fmin[k], c.fmin2[k]);
    return sum;
}

}  // namespace velmaroon::bench
