#pragma once
// The option every table of a chart reads: whether the hypothetical points
// Persephone, Hermes and Demeter take part.

namespace velmaroon {

struct PointOptions {
    bool showHypotheticals = false;
};

}  // namespace velmaroon
