#pragma once
// The options every table of a chart reads: whether the hypothetical points
// Persephone, Hermes and Demeter take part, whether the extra points Chiron and
// Lilith do (those the chart holds), and the aspect table of the orbs.
#include "aspects/aspects.h"

namespace velmaroon {

struct PointOptions {
    bool showHypotheticals = false;
    AspectSet aspects;
    bool showExtraPoints = false;
};

}  // namespace velmaroon
