/*
 * Feeds JSON lines to the commands that work out return charts, progressed charts and arcs, and
 * checks the JSON lines they answer with. run() finds a command by its name, gives it string
 * streams and splits the output, so that each answer can be matched by position to its input line;
 * returnLine() and the shared natal data in anna build many of the inputs. The chart command
 * serves as the reference for the MC and the houses of a progressed chart. Errors are tested by
 * putting bad lines before a good one, and the help test alone goes through runCli with a command
 * line.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

struct CommandRun {
    int status;
    std::vector<std::string> lines;
};

// The result of findCommand is used without a check, so command has to be a name it knows. getline
// drops the line breaks and gives no empty line after the last one: "a\nb\n" becomes two entries.
CommandRun run(const char* command, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    CommandRun result;
    result.status = findCommand(command)->run(in, out);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    return result;
}

// A fragment without outer braces, for splicing into a request. The birth date, 5 March 1970, is
// what the start dates below are measured against, and the error messages quote it.
const std::string anna =
    R"("natal":{"name":"Anna","day":5,"month":3,"year":1970,"localTime":600,"latitude":3142,"longitude":-294,"zoneOffset":-60,"houseSystem":8})";

// Puts its arguments in unchecked, so that the error cases can use it too: a kind of "weekly", a
// month of 13 or a precessedReturns of 2 reaches the command as given.
std::string returnLine(const std::string& kind, int day, int month, int year, int precessed) {
    return "{" + anna + R"(,"kind":")" + kind + R"(","timingFromDay":)" + std::to_string(day) +
           R"(,"timingFromMonth":)" + std::to_string(month) + R"(,"timingFromYear":)" + std::to_string(year) +
           R"(,"precessedReturns":)" + std::to_string(precessed) + "}";
}

TEST(TimingCommands, ReturnCharts) {
    // The start, 6 March 2020, is a day past the birthday of 5 March, so the next return of the
    // Sun is expected in March 2021. The second line differs from the first in precessedReturns
    // alone, which lets the two results be compared.
    const CommandRun r = run("return", returnLine("solar", 6, 3, 2020, 0) + "\n" + returnLine("solar", 6, 3, 2020, 1) +
                                           "\n" + returnLine("lunar", 28, 12, 2020, 0) + "\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    const Json solar = Json::parse(r.lines[0]);
    std::vector<std::string> keys;
    for (const auto& item : solar.items()) keys.push_back(item.key());
    const std::vector<std::string> expectedKeys = {
        "name",       "day",         "month",           "year",      "localTime", "latitude", "longitude",
        "zoneOffset", "houseSystem", "julianCenturies", "obliquity", "gmtHours",  "ramc",     "latitudeRadians",
        "cusps",      "points",      "retrogradeMask"};
    // Compares the order of the keys as well as their names, so a field added, dropped or moved in
    // the output fails here.
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(solar["name"], "Zon return in 2021 voor Anna");
    EXPECT_EQ(solar["year"], 2021);
    EXPECT_EQ(solar["month"], 3);
    EXPECT_EQ(solar["zoneOffset"], -60);
    EXPECT_NEAR(solar["points"][0].get<int>(), 34438, 2);  // the natal Sun, 344.38°

    const Json precessed = Json::parse(r.lines[1]);
    EXPECT_EQ(precessed["name"], "Precessed Zon return in 2021 voor Anna");
    // With precession the Sun has about 0.70 degree further to go than its natal place. At roughly
    // a degree a day that takes the better part of a day, so the moment has to be later.
    EXPECT_GT(precessed["julianCenturies"].get<double>(), solar["julianCenturies"].get<double>());
    EXPECT_NEAR(precessed["points"][0].get<int>(), 34438 + 70, 2);  // 50 years of precession

    const Json lunar = Json::parse(r.lines[2]);
    EXPECT_EQ(lunar["name"], "Maan return in 2020 voor Anna");
    EXPECT_GE(lunar["localTime"].get<int>(), 0);
    EXPECT_LT(lunar["localTime"].get<int>(), 1440);
}

TEST(TimingCommands, ProgressedChart) {
    const CommandRun r =
        run("progress", R"({"natal":{"name":"Anna","day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,)"
                        R"("longitude":-294,"zoneOffset":0,"houseSystem":8},"timingFromDay":1,"timingFromMonth":1,)"
                        R"("timingFromYear":2030})"
                        "\n");
    ASSERT_EQ(r.status, 0);
    const Json chart = Json::parse(r.lines.at(0));
    EXPECT_EQ(chart["name"], "Progressed op 1 Januari 2030 voor Anna");
    // Each year of life counts as one day after birth: 1 January 2030 is 30 years on, and 1
    // January 2000 plus 30 days is 31 January 2000. The time and the latitude stay those of the
    // birth.
    EXPECT_EQ(chart["day"], 31);
    EXPECT_EQ(chart["month"], 1);
    EXPECT_EQ(chart["year"], 2000);
    EXPECT_EQ(chart["localTime"], 720);
    EXPECT_EQ(chart["latitude"], 3142);

    // The MC moves on from the natal MC by the arc of the method chosen; with
    // progressedHouses the houses are those of the progressed moment itself.
    // clang-format off
    const std::string natal = R"({"natal":{"name":"Anna","day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,)"
                              R"("longitude":-294,"zoneOffset":0,"houseSystem":8},"timingFromDay":1,)"
                              R"("timingFromMonth":1,"timingFromYear":2030)";
    const CommandRun options = run("progress", natal + R"(,"solarArcMethod":1})" "\n" + natal +
                                                   R"(,"progressedHouses":1})" "\n" + natal + R"(,"progressedHouses":2})" "\n");
    // clang-format on
    ASSERT_EQ(options.lines.size(), 3u);
    const CommandRun natalChart = run("chart", R"({"day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,)"
                                               R"("longitude":-294,"zoneOffset":0,"houseSystem":8})"
                                               "\n");
    const int natalMc = Json::parse(natalChart.lines.at(0))["points"][15];
    const int degreeMc = Json::parse(options.lines[0])["points"][15];
    // Points are in hundredths of a degree, and index 15 is the MC. Adding a full circle before
    // the remainder keeps the difference positive when the MC passes 0: from 35000 to 2000 is
    // -33000, which becomes 3000.
    EXPECT_NEAR((degreeMc - natalMc + 36000) % 36000, 3000, 2);  // 30 years, a degree a year
    const CommandRun moment = run("chart", R"({"day":31,"month":1,"year":2000,"localTime":720,"latitude":3142,)"
                                           R"("longitude":-294,"zoneOffset":0,"houseSystem":8})"
                                           "\n");
    // The chart cast for 31 January 2000 at the natal time and place is the progressed moment
    // itself, so the cusps have to be equal to the last digit.
    EXPECT_EQ(Json::parse(options.lines[1])["cusps"], Json::parse(moment.lines.at(0))["cusps"]);
    EXPECT_NE(Json::parse(options.lines[2])["error"].get<std::string>().find("progressedHouses"), std::string::npos);
}

TEST(TimingCommands, Arcs) {
    // Ends in a comma, so that each request adds its method and the closing brace. The two dates
    // lie exactly 40 years apart.
    const std::string dates = R"({"birth":{"day":1,"month":1,"year":1960},"start":{"day":1,"month":1,"year":2000},)";
    const CommandRun r = run("arc", dates +
                                        R"("solarArcMethod":1})"
                                        "\n" +
                                        dates +
                                        R"("solarArcMethod":2})"
                                        "\n" +
                                        dates +
                                        R"("solarArcMethod":0})"
                                        "\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    const Json one = Json::parse(r.lines[0]), two = Json::parse(r.lines[1]), zero = Json::parse(r.lines[2]);
    EXPECT_DOUBLE_EQ(one["arc"].get<double>(), 40.0);
    EXPECT_EQ(one["window"], 100);
    // 39.4259 degrees over 40 years is 0.98565 a year, which in hundredths rounds to the window of
    // 99 below. Method 1 gives a whole degree a year, hence 40.0 and 100.
    EXPECT_NEAR(two["arc"].get<double>(), 39.4259, 0.0001);
    EXPECT_EQ(two["window"], 99);
    EXPECT_NEAR(zero["arc"].get<double>(), 40.7, 0.3);
    // Adding 0.5 before the cast rounds to the nearest hundredth, since the cast alone cuts off:
    // an increase of 1.018 gives 102.3 and so 102.
    EXPECT_EQ(zero["window"], static_cast<int>(zero["increase"].get<double>() * 100 + 0.5));
}

TEST(TimingCommands, BadLinesGetAnErrorNamingTheFieldAndTheNextLineIsRead) {
    // A case is one bad line and a text its error has to contain, in some cases the field name
    // alone and in others the range as well. The range can depend on the date: 30 February 1960 is
    // refused with 1..29, as 1960 is a leap year. A lunar start of 4 March 1970 is one day too
    // early for a birth on 5 March.
    struct Case {
        const char* command;
        std::string line;
        const char* field;  // the error names it
    };
    const std::string good = returnLine("solar", 6, 3, 2020, 0);
    const std::string start = R"(,"timingFromDay":6,"timingFromMonth":3,"timingFromYear":2020)";
    const Case cases[] = {
        {"return", returnLine("weekly", 6, 3, 2020, 0), "kind"},
        {"return", returnLine("solar", 6, 3, 2020, 2), "precessedReturns"},
        {"return", returnLine("solar", 6, 3, 40000, 0), "timingFromYear"},
        {"return",
         R"({"kind":"solar","timingFromDay":6,"timingFromMonth":3,"timingFromYear":2020,"precessedReturns":0})",
         "natal"},
        {"return",
         R"({"natal":{"day":5,"month":3,"year":1970,"localTime":600,"latitude":3142,"longitude":-294,)"
         R"("zoneOffset":-60,"houseSystem":8},"kind":"lunar")" +
             start + R"(,"precessedReturns":0})",
         "name"},
        {"return",
         R"({"natal":{"name":"A","day":5,"month":3,"year":70000,"localTime":600,"latitude":3142,)"
         R"("longitude":-294,"zoneOffset":-60,"houseSystem":8},"kind":"lunar")" +
             start + R"(,"precessedReturns":0})",
         "year"},
        {"return", returnLine("solar", 31, 12, 32767, 0), "timingFromYear"},
        {"progress", "{" + anna + R"(,"timingFromDay":"6","timingFromMonth":3,"timingFromYear":2020})",
         "timingFromDay"},
        {"progress", R"({"natal":[1,2]})" + std::string(), "natal"},
        {"arc", R"({"birth":{"day":1,"month":1},"start":{"day":1,"month":1,"year":2000},"solarArcMethod":0})", "year"},
        {"arc",
         R"({"birth":{"day":1,"month":1,"year":1960},"start":{"day":1,"month":1,"year":2000},"solarArcMethod":3})",
         "solarArcMethod"},
        {"arc", R"({"birth":{"day":1,"month":1,"year":1960},"start":7,"solarArcMethod":1})", "start"},
        // Dates out of range, as every command reads them.
        {"return", returnLine("solar", 6, 13, 2020, 0), "field \"timingFromMonth\" must be 1..12"},
        {"progress", "{" + anna + R"(,"timingFromDay":0,"timingFromMonth":3,"timingFromYear":2020})",
         "field \"timingFromDay\" must be 1..31"},
        {"arc",
         R"({"birth":{"day":30,"month":2,"year":1960},"start":{"day":1,"month":1,"year":2000},"solarArcMethod":0})",
         "birth: field \"day\" must be 1..29"},
        {"return",
         R"({"natal":{"name":"A","day":5,"month":3,"year":1970,"localTime":5000,"latitude":3142,)"
         R"("longitude":-294,"zoneOffset":-60,"houseSystem":8},"kind":"lunar")" +
             start + R"(,"precessedReturns":0})",
         "natal: field \"localTime\" must be 0..1439"},
        // A start before the birth date: every point would be listed in aspect with itself.
        {"return", returnLine("lunar", 4, 3, 1970, 0),
         "field \"timingFromYear\": the start date 4-3-1970 lies before the birth date 5-3-1970"},
        {"progress", "{" + anna + R"(,"timingFromDay":1,"timingFromMonth":1,"timingFromYear":1950})",
         "field \"timingFromYear\": the start date 1-1-1950 lies before the birth date 5-3-1970"},
        {"arc",
         R"({"birth":{"day":1,"month":1,"year":1960},"start":{"day":31,"month":12,"year":1959},"solarArcMethod":1})",
         "field \"start\": the start date 31-12-1959 lies before the birth date 1-1-1960"},
    };
    for (const Case& c : cases) {
        // The good line has to suit the command under test, as the three take different fields.
        const std::string next =
            std::string(c.command) == "arc"
                ? R"({"birth":{"day":1,"month":1,"year":1960},"start":{"day":1,"month":1,"year":2000},"solarArcMethod":1})"
            : std::string(c.command) == "return" ? good
                                                 : "{" + anna + start + "}";
        // Two bad lines and a good one: the first breaks a field, the second is no JSON at all,
        // and the third shows that reading went on. The status stays 1 although the last line
        // succeeds.
        const CommandRun r = run(c.command, c.line + "\nnot json\n" + next + "\n");
        EXPECT_EQ(r.status, 1) << c.line;
        // Stops the test here when an answer is missing, since the checks below index all three
        // lines.
        ASSERT_EQ(r.lines.size(), 3u) << c.line;
        const Json error = Json::parse(r.lines[0]);
        ASSERT_TRUE(error.contains("error")) << r.lines[0];
        EXPECT_NE(error["error"].get<std::string>().find(c.field), std::string::npos) << r.lines[0];
        EXPECT_TRUE(Json::parse(r.lines[1]).contains("error"));
        EXPECT_FALSE(Json::parse(r.lines[2]).contains("error")) << r.lines[2];
    }
}

TEST(TimingCommands, HelpNamesTheCommands) {
    for (const char* name : {"return", "progress", "arc"}) {
        const char* argv[] = {"velmaroon-cli", name, "--help"};
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(runCli(3, argv, in, out, err), 0);
        // rfind with position 0 looks at the start of the text and nowhere else, so the usage line
        // has to come first in the output.
        EXPECT_EQ(out.str().rfind(std::string("Usage: velmaroon-cli ") + name, 0), 0u) << out.str();
    }
    const char* argv[] = {"velmaroon-cli", "--help"};
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runCli(2, argv, in, out, err), 0);
    for (const char* name : {"return", "progress", "arc"}) EXPECT_NE(out.str().find(name), std::string::npos);
}

}  // namespace
}  // namespace velmaroon
