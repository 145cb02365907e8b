#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

std::vector<std::string> answer(const char* command, const std::string& input, int& status) {
    std::istringstream in(input);
    std::ostringstream out;
    status = findCommand(command)->run(in, out);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

const std::string birth =
    R"({"day":5,"month":3,"year":1970,"localTime":600,"latitude":3142,"longitude":-294,"zoneOffset":-60,"houseSystem":8})";
const std::string summer2025 = R"("from":{"day":1,"month":7,"year":2025},"to":{"day":31,"month":8,"year":2025})";

// The transits of a summer at Amsterdam: the fields as documented, in time
// order, every moment told in summer time, each inside its orb stretch.
TEST(TransitsCommand, ListsTheTransitsOfAPeriodInLegalTime) {
    int status = 0;
    const std::vector<std::string> lines =
        answer("transits", R"({"natal":)" + birth + "," + summer2025 + R"(,"place":"Amsterdam"})" + "\n", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 1u);
    const Json r = Json::parse(lines[0]);
    std::vector<std::string> keys;
    for (const auto& item : r.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"transits", "stations", "ingresses"}));
    const Json& transits = r["transits"];
    ASSERT_GT(transits.size(), 20u);
    keys.clear();
    for (const auto& item : transits[0].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"body", "aspect", "natalPoint", "julianDay", "day", "month", "year",
                                              "localTime", "zoneOffset", "retrograde", "pass", "passes", "orbFrom",
                                              "orbTo"}));

    double previous = 0;
    for (const Json& t : transits) {
        const double jd = t["julianDay"].get<double>();
        EXPECT_GE(jd, previous);
        previous = jd;
        EXPECT_EQ(t["zoneOffset"], -120);
        const double minutes = std::fmod((jd + 0.5) * 1440 + 120, 1440);
        EXPECT_NEAR(std::fmod(t["localTime"].get<int>() - minutes + 1440 + 720, 1440) - 720, 0, 0.51);
        EXPECT_TRUE(t["pass"].get<int>() >= 1 && t["pass"].get<int>() <= t["passes"].get<int>());
        EXPECT_LT(t["orbFrom"].get<double>(), jd);
        EXPECT_GT(t["orbTo"].get<double>(), jd);
    }
    EXPECT_FALSE(r["ingresses"].empty());
}

// The clock of the moments: a "place" of its own, a zoneOffset of its own, or the
// natal place (its zone when the birth data named a place, else the birth offset).
TEST(TransitsCommand, TellsTheMomentsOnTheClockAskedFor) {
    const std::string amsterdamBirth =
        R"({"day":5,"month":3,"year":1970,"localTime":600,"place":"Amsterdam","houseSystem":8})";
    struct Case {
        const char* label;
        std::string line;
        int zoneOffset;
    };
    const Case cases[] = {
        {"a place", R"({"natal":)" + birth + "," + summer2025 + R"(,"place":"New York"})", 240},
        {"an offset", R"({"natal":)" + birth + "," + summer2025 + R"(,"place":"New York","zoneOffset":-330})", -330},
        {"the natal place's zone", R"({"natal":)" + amsterdamBirth + "," + summer2025 + "}", -120},
        {"the natal offset", R"({"natal":)" + birth + "," + summer2025 + "}", -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int status = 0;
        const std::vector<std::string> lines = answer("transits", c.line + "\n", status);
        ASSERT_EQ(status, 0) << lines[0];
        const Json r = Json::parse(lines[0]);
        ASSERT_FALSE(r["transits"].empty());
        for (const char* list : {"transits", "stations", "ingresses"})
            for (const Json& t : r[list]) EXPECT_EQ(t["zoneOffset"], c.zoneOffset) << list;
    }
}

// A chart with "exact": its longitudes round to its points; a chart without it
// has none.
TEST(TransitsCommand, ChartGivesItsLongitudesBeforeRoundingWhenAsked) {
    int status = 0;
    const std::vector<std::string> lines =
        answer("chart", birth.substr(0, birth.size() - 1) + R"(,"exact":true})" + "\n" + birth + "\n", status);
    ASSERT_EQ(status, 0);
    const Json exact = Json::parse(lines[0]);
    ASSERT_EQ(exact["longitudes"].size(), 20u);
    for (int j = 0; j < 20; ++j) {
        const double degrees = exact["longitudes"][j].get<double>();
        EXPECT_EQ(static_cast<int>(degrees * 100 + 0.5) % 36000, exact["points"][j].get<int>() % 36000) << j;
    }
    EXPECT_FALSE(Json::parse(lines[1]).contains("longitudes"));
}

TEST(TransitsCommand, NamesTheFieldOfEachErrorAndReadsOn) {
    struct Case {
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {"{" + summer2025 + "}", R"(missing field \"natal\")"},
        {R"({"natal":{"day":5},)" + summer2025 + "}", "natal: "},
        {R"({"natal":)" + birth + R"(,"to":{"day":1,"month":1,"year":2025}})", R"(missing field \"from\")"},
        {R"({"natal":)" + birth + R"(,"from":{"day":30,"month":2,"year":2025},"to":{"day":1,"month":3,"year":2025}})",
         "from: "},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"bodies":[14]})", R"(field \"bodies\")"},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"natalPoints":[40]})", R"(field \"natalPoints\")"},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"aspects":[200]})", R"(field \"aspects\")"},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"orb":"1"})", R"(field \"orb\")"},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"place":"Xyzzyville"})", R"(field \"place\")"},
        {R"({"natal":)" + birth + "," + summer2025 + R"(,"zoneOffset":2000})", R"(field \"zoneOffset\")"},
        {R"({"natal":)" + birth + R"(,"from":{"day":1,"month":1,"year":2025},"to":{"day":1,"month":1,"year":2024}})",
         R"(field \"to\")"},
        {R"({"natal":)" + birth + R"(,"from":{"day":1,"month":1,"year":1900},"to":{"day":1,"month":1,"year":2101}})",
         R"(field \"to\")"},
    };
    std::string input;
    for (const Case& c : cases) input += c.line + "\n";
    input += R"({"natal":)" + birth +
             R"(,"from":{"day":1,"month":7,"year":2025},"to":{"day":2,"month":7,"year":2025}})"
             "\n";
    int status = 0;
    const std::vector<std::string> lines = answer("transits", input, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_NE(lines[k].find(std::string(R"({"error":")")), std::string::npos) << lines[k];
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_NE(lines[k].find(cases[k].error), std::string::npos) << lines[k];
    EXPECT_NE(lines.back().find("\"transits\""), std::string::npos);

    const std::vector<std::string> chart =
        answer("chart", birth.substr(0, birth.size() - 1) + R"(,"exact":1})" + "\n", status);
    EXPECT_NE(chart[0].find(R"(field \"exact\")"), std::string::npos) << chart[0];
}

}  // namespace
}  // namespace velmaroon
