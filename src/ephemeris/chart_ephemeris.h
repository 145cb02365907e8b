#pragma once
// A chart computed with the ephemeris its choices name, and the Sun and Moon of
// that ephemeris for the return searches and the solar arcs. Every layer above
// computes charts through castChart, so that the choice a chart carries reaches
// its progressions, returns, directions and relationship charts.
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "engine/return_search.h"

namespace velmaroon {

// Computes a chart: by the own theories (computeChart of the engine, exactly)
// when chart.choices.ephemeris is Own, by computeSwissChart when it is Swiss.
// Returns the sidereal correction the longitudes were stored with, degrees.
// With exact, also the twenty points before rounding (velmaroon-cli chart's
// "exact").
double castChart(ChartRecord& chart, ExactLongitudes* exact = nullptr);

// Fills the same fields as computeChart, by Swiss Ephemeris, in the chart's
// conventions (geocentric, apparent, ecliptic and true equinox of date):
// Sun..Pluto, the true node (Node) and the mean node from the library with its
// ΔT, the retrograde mask from their speeds; obliquity (the true one) and ramc
// (the apparent sidereal time) from the library; julianCenturies, gmtHours and
// latitudeRadians as computeChart has them; the Vertex, the East Point, the
// Ascendant, the MC, the cusps of every house system and Pars by the engine's
// functions from those angles and positions; Persephone, Hermes and Demeter by
// their own formulas. In the sidereal zodiac every longitude is the tropical one
// less the library's ayanamsa of the chart's zodiac (with nutation), so the
// planets are those of the library's sidereal mode. With choices.extraPoints, Chiron (where
// the library's files hold it) and Lilith (the mean apogee). source says
// whether every planet came from the data files (SwissFiles) or not
// (SwissMoshier). For a date the library does not reach at all (beyond about
// 3000 BC and AD 3000) the chart is that of computeChart, with source
// SwissUnavailable.
double computeSwissChart(ChartRecord& chart, ExactLongitudes* exact = nullptr);

// The sidereal correction of Swiss Ephemeris for a houseSystem word at a
// moment, degrees in [0, 360): 0 for the tropical zodiac, otherwise 360° less
// the library's ayanamsa of the word's zodiac (with nutation), as
// computeSwissChart stores the longitudes with.
double swissSiderealCorrection(std::int32_t houseSystem, double julianDayUT);

// A body's tropical longitude by Swiss Ephemeris at a Julian day in Greenwich
// time, degrees [0, 360) (Sun .. Pluto, Node, MeanNode; the own theory's where
// the library gives none).
double swissTropicalLongitude(int point, double julianDayUT);

// The Sun and the Moon of an ephemeris for the return searches and the true
// solar arc: the engine's sunLongitude and moonLongitude for Own, the library's
// apparent tropical longitudes for Swiss.
ReturnTheory returnTheory(Ephemeris ephemeris);

}  // namespace velmaroon
