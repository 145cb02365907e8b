// "ephemeris":"swiss" on the commands of velmaroon-cli: the chart command's
// positions are those of the library, and every command names the field when its
// value is wrong.
#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <sstream>
#include <string>

#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

std::string answer(const char* command, const std::string& line) {
    std::istringstream in(line + "\n");
    std::ostringstream out;
    findCommand(command)->run(in, out);
    return out.str();
}

// Whether a stored longitude (hundredths) is the library's rounded, 0.0001° either way.
bool agrees(long stored, double degrees) {
    for (double d : {-1e-4, 0.0, 1e-4}) {
        double v = std::fmod(degrees + d + 360.0, 360.0);
        if (static_cast<long>(v * 100 + 0.5) % 36000 == stored % 36000) return true;
    }
    return false;
}

TEST(EphemerisOption, EveryPositionOfTheChartCommandIsTheLibrarys) {
    struct Case {
        int day, month, year, localTime, latitude, longitude, zoneOffset, houseSystem;
        char letter;
    };
    const Case cases[] = {
        {2, 1, 1800, 30, 3125, -307, -20, 8, 'P'},      {15, 6, 1850, 600, 3125, -307, -20, 256 + 5, 'K'},
        {12, 5, 1950, 870, 3125, -307, -60, 8, 'P'},    {1, 1, 2000, 720, 3142, -294, 0, 256 + 3, 'A'},
        {29, 2, 2024, 300, -2032, -9072, -660, 7, 'C'}, {1, 7, 2100, 1200, -2076, 2087, 180, 6, 'T'},
        {21, 3, 2250, 45, 3848, 1317, 0, 2, 'O'},       {30, 12, 2399, 100, 3125, -307, -60, 256 + 1, 'R'},
    };
    const int bodies[] = {SE_SUN,    SE_MOON,    SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER,  SE_SATURN,
                          SE_URANUS, SE_NEPTUNE, SE_PLUTO,   -1,       -1,      -1,          SE_TRUE_NODE,
                          -1,        -1,         -1,         -1,       -1,      SE_MEAN_NODE};
    for (const Case& c : cases) {
        Json line{{"day", c.day},
                  {"month", c.month},
                  {"year", c.year},
                  {"localTime", c.localTime},
                  {"latitude", c.latitude},
                  {"longitude", c.longitude},
                  {"zoneOffset", c.zoneOffset},
                  {"houseSystem", c.houseSystem},
                  {"ephemeris", "swiss"}};
        SCOPED_TRACE(line.dump());
        const Json chart = Json::parse(answer("chart", line.dump()));
        ASSERT_TRUE(chart.contains("points")) << chart.dump();
        EXPECT_EQ(chart["ephemeris"], "swiss");
        const bool sidereal = c.houseSystem >= 256;
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
        const double jd = swe_julday(c.year, c.month, c.day, (c.localTime + c.zoneOffset) / 60.0, SE_GREG_CAL);
        const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (sidereal ? SEFLG_SIDEREAL : 0);
        for (int j = 0; j < 20; ++j) {
            if (bodies[j] < 0) continue;
            double x[6] = {};
            char error[AS_MAXCH] = {};
            ASSERT_GE(swe_calc_ut(jd, bodies[j], flags, x, error), 0) << error;
            const long stored = chart["points"][j].get<long>();
            EXPECT_TRUE(agrees(stored, x[0])) << "point " << j << ": " << stored << " against " << x[0];
        }
        double cusps[13] = {}, ascmc[10] = {};
        swe_houses_ex(jd, sidereal ? SEFLG_SIDEREAL : 0, c.latitude / 60.0, -c.longitude / 60.0, c.letter, cusps,
                      ascmc);
        for (int h = 1; h <= 12; ++h) EXPECT_TRUE(agrees(chart["cusps"][h].get<long>(), cusps[h])) << "cusp " << h;
        const long vertex = chart["points"][17].get<long>(), eastPoint = chart["points"][16].get<long>();
        EXPECT_TRUE(agrees(vertex, ascmc[SE_VERTEX]));
        EXPECT_TRUE(agrees(eastPoint, ascmc[SE_EQUASC]));
    }
}

// Before rounding ("exact"), every body of the chart command is the library's
// own longitude to 0.0001°, tropical and sidereal, 1800 to 2399.
TEST(EphemerisOption, TheExactLongitudesAreTheLibrarysToATenThousandthOfADegree) {
    const struct {
        int day, month, year, localTime, houseSystem;
    } cases[] = {{2, 1, 1800, 30, 8},   {15, 6, 1850, 600, 264}, {31, 12, 1899, 1439, 8}, {12, 5, 1950, 870, 264},
                 {29, 2, 2024, 300, 8}, {1, 7, 2100, 1200, 8},   {21, 3, 2250, 45, 264},  {30, 12, 2399, 100, 8}};
    const int bodies[] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                          SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
    for (const auto& c : cases) {
        const Json line{{"day", c.day},         {"month", c.month},  {"year", c.year},  {"localTime", c.localTime},
                        {"latitude", 3125},     {"longitude", -307}, {"zoneOffset", 0}, {"houseSystem", c.houseSystem},
                        {"ephemeris", "swiss"}, {"exact", true}};
        SCOPED_TRACE(line.dump());
        const Json chart = Json::parse(answer("chart", line.dump()));
        ASSERT_TRUE(chart.contains("longitudes")) << chart.dump();
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
        const double jd = swe_julday(c.year, c.month, c.day, c.localTime / 60.0, SE_GREG_CAL);
        const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (c.houseSystem >= 256 ? SEFLG_SIDEREAL : 0);
        for (int j = 0; j < 10; ++j) {
            double x[6] = {};
            char error[AS_MAXCH] = {};
            ASSERT_GE(swe_calc_ut(jd, bodies[j], flags, x, error), 0) << error;
            const double difference = std::remainder(chart["longitudes"][j].get<double>() - x[0], 360.0);
            EXPECT_LT(std::fabs(difference), 1e-4) << "point " << j;
        }
    }
}

TEST(EphemerisOption, LeftOutOrOwnTheChartIsAsBeforeAndSaysNothingOfIt) {
    const std::string birth =
        R"("day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,"longitude":-294,"zoneOffset":0,"houseSystem":8)";
    const std::string plain = answer("chart", "{" + birth + "}");
    EXPECT_EQ(answer("chart", "{" + birth + R"(,"ephemeris":"own"})"), plain);
    EXPECT_EQ(plain.find("ephemeris"), std::string::npos);
}

TEST(EphemerisOption, EveryCommandNamesTheFieldWhenItsValueIsWrong) {
    const std::string natal =
        R"("natal":{"name":"Anna","day":12,"month":5,"year":1950,"localTime":870,"latitude":3125,"longitude":-307,"zoneOffset":-60,"houseSystem":8})";
    const std::string timing = R"("timingFromDay":1,"timingFromMonth":1,"timingFromYear":2030)";
    const struct {
        const char* command;
        std::string line;
    } cases[] = {
        {"chart",
         R"({"day":12,"month":5,"year":1950,"localTime":870,"latitude":3125,"longitude":-307,"zoneOffset":-60,"houseSystem":8,"ephemeris":"jpl"})"},
        {"return", "{" + natal + "," + timing + R"(,"kind":"solar","precessedReturns":0,"ephemeris":1})"},
        {"progress", "{" + natal + "," + timing + R"(,"ephemeris":"Swiss"})"},
        {"arc",
         R"({"birth":{"day":12,"month":5,"year":1950},"start":{"day":1,"month":1,"year":2030},"solarArcMethod":0,"ephemeris":null})"},
        {"transits",
         "{" + natal +
             R"(,"from":{"day":1,"month":1,"year":2030},"to":{"day":31,"month":1,"year":2030},"ephemeris":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(answer(c.command, c.line), R"({"error":"field \"ephemeris\" must be \"own\" or \"swiss\""})"
                                             "\n");
        std::string good = c.line;
        for (const char* wrong : {"\"jpl\"", "1", "\"Swiss\"", "null"})
            if (auto at = good.find(std::string("\"ephemeris\":") + wrong); at != std::string::npos)
                good.replace(at, std::string("\"ephemeris\":").size() + std::string(wrong).size(),
                             R"("ephemeris":"swiss")");
        const Json answered = Json::parse(answer(c.command, good));
        EXPECT_FALSE(answered.contains("error")) << answered.dump();
    }
}

TEST(EphemerisOption, AYearBeyondTheLibraryIsAnErrorNamingTheField) {
    const std::string line =
        R"({"day":1,"month":1,"year":3500,"localTime":720,"latitude":3142,"longitude":-294,"zoneOffset":0,"houseSystem":8,"ephemeris":"swiss"})";
    const Json answered = Json::parse(answer("chart", line));
    ASSERT_TRUE(answered.contains("error"));
    EXPECT_EQ(answered["error"].get<std::string>().rfind(
                  "field \"ephemeris\": Swiss Ephemeris does not reach the year 3500", 0),
              0u);
}

}  // namespace
}  // namespace velmaroon
