#pragma once
// JSON for the aspect choices of velmaroon-cli: the orbs, the minor aspects and
// the extra orbs of the Sun and the Moon, as render reads them under "options"
// and chart under "aspects", and the aspects of a chart that chart writes.
#include <string>

#include "aspects/aspects.h"
#include "cli/chart_json.h"
#include "data/settings.h"
#include "engine/chart_record.h"

namespace velmaroon {

// Reads the optional fields orbs (12 numbers 100..1000), minorAspects (0/1),
// minorOrbs (6 numbers 50..500, in MinorAspect order) and extraOrbs (2 numbers
// 0..500, the Sun's and the Moon's) of object into options; absent fields keep
// what options holds. Returns "" or what is wrong, naming the field:
// field "minorOrbs" must be a list of 6 numbers.
std::string readAspectChoices(const Json& object, Settings& options);

// The aspects among the points 0..18 of chart (Sun to part of fortune) that set
// finds, each pair once (a < b), as a list of objects
// {"a": 0, "b": 1, "kind": 15, "name": "Halfvierkant", "deviation": -367, "orb": 400}:
// kind and deviation as classifyAspect gives them, 1/100 degree.
Json aspectsOf(const ChartRecord& chart, const AspectSet& set);

}  // namespace velmaroon
