// How far the program's own theories lie from Swiss Ephemeris: for 200 birth
// moments in each period, the own longitude (before it is rounded to the stored
// hundredths) against the library's (its data files, 1800-2400), and the median
// and the largest difference per body, in degrees. The table is the one of the
// help page "Nauwkeurigheid" (src/app/resources/help/5035.html) and the figures
// of the report's line on the own theories (ownTheoryNote, analysis/report.cpp).
//
//   build/bench/bench_ephemeris_accuracy            the Markdown table
//   build/bench/bench_ephemeris_accuracy --html     the rows of the help page (each cell the
//                                                   median over the largest, in bold)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "ephemeris/swiss_ephemeris.h"

namespace {

using namespace velmaroon;

struct Period {
    const char* name;
    int firstYear, lastYear;
};
constexpr Period periods[] = {
    {"1600–1799", 1600, 1799}, {"1800–1899", 1800, 1899}, {"1900–1999", 1900, 1999},
    {"2000–2100", 2000, 2100}, {"2101–2400", 2101, 2399}, {"2020–2030", 2020, 2030},
};
constexpr int datesPerPeriod = 200;

struct Body {
    const char* name;  // Dutch, as the help page names it
    int point;
    SwissBody swiss;
};
constexpr Body bodies[] = {
    {"Zon", Sun, SwissBody::Sun},
    {"Maan", Moon, SwissBody::Moon},
    {"Mercurius", Mercury, SwissBody::Mercury},
    {"Venus", Venus, SwissBody::Venus},
    {"Mars", Mars, SwissBody::Mars},
    {"Jupiter", Jupiter, SwissBody::Jupiter},
    {"Saturnus", Saturn, SwissBody::Saturn},
    {"Uranus", Uranus, SwissBody::Uranus},
    {"Neptunus", Neptune, SwissBody::Neptune},
    {"Pluto", Pluto, SwissBody::Pluto},
};

// The order in which computeChart rounds its longitudes (the engine's rounding
// trace): the Vertex and the East Point, then the Sun and Mercury..Pluto, the
// mean node, the Moon, the true node.
int traceIndex(int point) {
    switch (point) {
    case Sun: return 2;
    case Moon: return 12;
    default: return 3 + (point - Mercury);
    }
}

struct Figures {
    double median = 0, largest = 0;
};

Figures figuresOf(std::vector<double> d) {
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], d.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const bool html = argc > 1 && std::strcmp(argv[1], "--html") == 0;
    Figures table[std::size(bodies)][std::size(periods)];
    for (std::size_t p = 0; p < std::size(periods); ++p) {
        std::vector<double> differences[std::size(bodies)];
        const Period& period = periods[p];
        for (int k = 0; k < datesPerPeriod; ++k) {
            ChartRecord c;
            c.year = static_cast<std::int16_t>(period.firstYear +
                                               (k * (period.lastYear - period.firstYear + 1)) / datesPerPeriod);
            c.month = static_cast<std::int16_t>(1 + (k * 7) % 12);
            c.day = static_cast<std::int16_t>(1 + (k * 11) % 28);
            c.localTime = static_cast<std::int16_t>((k * 397) % 1440);
            c.zoneOffset = 0, c.latitude = 3125, c.longitude = -307;
            generic::RoundingTrace<double> trace;
            generic::roundingTrace<double> = &trace;
            computeChart(c);
            generic::roundingTrace<double> = nullptr;
            const double julianDay = 2415020.0 + c.julianCenturies * 36525.0;
            for (std::size_t b = 0; b < std::size(bodies); ++b) {
                const double own = (trace.value[traceIndex(bodies[b].point)] - 0.5) / 100;
                if (toCentidegrees(own) != c.points[bodies[b].point]) {
                    std::fprintf(stderr, "the rounding trace is not in the order this program expects\n");
                    return 1;
                }
                const BodyPosition swiss = swissPosition(bodies[b].swiss, julianDay);
                double d = std::fabs(own - swiss.longitude);
                if (d > 180) d = 360 - d;
                differences[b].push_back(d);
            }
        }
        for (std::size_t b = 0; b < std::size(bodies); ++b) table[b][p] = figuresOf(differences[b]);
    }

    if (html) {
        // Dutch decimals, as the page shows them.
        const auto dutch = [](double v) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", v);
            for (char& c : text)
                if (c == '.') c = ',';
            return std::string(text);
        };
        for (std::size_t b = 0; b < std::size(bodies); ++b) {
            std::printf("<tr><td>%s</td>", bodies[b].name);
            for (std::size_t p = 0; p < std::size(periods); ++p)
                std::printf("<td>%s<br><b>%s</b></td>", dutch(table[b][p].median).c_str(),
                            dutch(table[b][p].largest).c_str());
            std::printf("</tr>\n");
        }
        return 0;
    }
    std::printf("Own theories against Swiss Ephemeris, degrees: median / largest of %d dates\n\n| body |",
                datesPerPeriod);
    for (const Period& period : periods) std::printf(" %s |", period.name);
    std::printf("\n|---|");
    for (std::size_t p = 0; p < std::size(periods); ++p) std::printf("---|");
    std::printf("\n");
    for (std::size_t b = 0; b < std::size(bodies); ++b) {
        std::printf("| %s |", bodies[b].name);
        for (std::size_t p = 0; p < std::size(periods); ++p)
            std::printf(" %.3f / %.3f |", table[b][p].median, table[b][p].largest);
        std::printf("\n");
    }
    std::printf("\nThe largest per period:");
    for (std::size_t p = 0; p < std::size(periods); ++p) {
        std::size_t worst = 0;
        for (std::size_t b = 1; b < std::size(bodies); ++b)
            if (table[b][p].largest > table[worst][p].largest) worst = b;
        std::printf(" %s %s %.2f;", periods[p].name, bodies[worst].name, table[worst][p].largest);
    }
    std::printf("\n");
    return 0;
}
