#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "atlas/search_key.h"
#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

struct PlaceRun {
    int status;
    std::vector<Json> lines;
};

PlaceRun runCommand(const char* command, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    PlaceRun run;
    run.status = findCommand(command)->run(in, out);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(Json::parse(line));
    return run;
}

TEST(PlaceCommand, AnswersMatchesWithTheOffsetOfTheDate) {
    // clang-format off
    const PlaceRun run = runCommand("place",
                                    R"({"place":"Den Haag","day":12,"month":5,"year":1950,"localTime":870})" "\n"
                                    R"({"place":"den haag","day":15,"month":7,"year":1980})" "\n"
                                    R"({"place":"Amsterdam","day":25,"month":10,"year":2026,"localTime":150})" "\n"
                                    R"({"place":"Amsterdam","day":29,"month":3,"year":2026,"localTime":150})" "\n"
                                    R"({"place":"Jakarta","day":15,"month":7,"year":1950,"localTime":720})" "\n");
    // clang-format on
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    const Json& haag = run.lines[0]["matches"][0];
    std::vector<std::string> keys;
    for (const auto& item : haag.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "country", "region", "latitude", "longitude", "zone",
                                              "zoneOffset", "summerTime", "ambiguous", "nonexistent", "population"}));
    EXPECT_EQ(haag["name"], "Den Haag");
    EXPECT_EQ(haag["country"], "NL");
    EXPECT_EQ(haag["region"], "Zuid-Holland");
    EXPECT_EQ(haag["latitude"], 3125);
    EXPECT_EQ(haag["longitude"], -258);
    EXPECT_EQ(haag["zone"], "Europe/Amsterdam");
    EXPECT_EQ(haag["zoneOffset"], -60);  // no summer time in the Netherlands in 1950
    EXPECT_EQ(haag["summerTime"], false);
    EXPECT_EQ(haag["population"], 474292);

    const Json& summer = run.lines[1]["matches"][0];
    EXPECT_EQ(summer["zoneOffset"], -120);  // noon without localTime
    EXPECT_EQ(summer["summerTime"], true);
    const Json& doubled = run.lines[2]["matches"][0];
    EXPECT_EQ(doubled["zoneOffset"], -120);
    EXPECT_EQ(doubled["ambiguous"], true);
    EXPECT_EQ(doubled["nonexistent"], false);
    const Json& skipped = run.lines[3]["matches"][0];
    EXPECT_EQ(skipped["zoneOffset"], -60);
    EXPECT_EQ(skipped["nonexistent"], true);
    EXPECT_EQ(run.lines[4]["matches"][0]["zoneOffset"], -450);
}

TEST(PlaceCommand, BeginningsCompleteAndTheListIsShort) {
    const PlaceRun run = runCommand("place", R"({"place":"Den H"})"
                                             "\n"
                                             R"({"place":"a"})"
                                             "\n"
                                             R"({"place":"Xqzwvk"})"
                                             "\n");
    ASSERT_EQ(run.status, 0);
    const Json& denH = run.lines[0]["matches"];
    ASSERT_GE(denH.size(), 3u);
    EXPECT_EQ(denH[0]["name"], "Den Haag");  // the largest first
    for (const Json& match : denH) EXPECT_EQ(searchKey(match["name"].get<std::string>()).rfind("denh", 0), 0u) << match;
    // Without a date: today at noon, so Den Haag has Dutch winter or summer time.
    EXPECT_TRUE(denH[0]["zoneOffset"] == -60 || denH[0]["zoneOffset"] == -120) << denH[0];
    EXPECT_EQ(run.lines[1]["matches"].size(), 20u);
    EXPECT_EQ(run.lines[2]["matches"], Json::array());
    EXPECT_EQ(run.lines[2]["suggestions"], Json::array());  // nothing is spelt near it
    EXPECT_FALSE(run.lines[0].contains("suggestions"));
}

TEST(PlaceCommand, AMissAnswersThePlacesSpeltNearestToIt) {
    const PlaceRun run = runCommand("place", R"({"place":"Antwerpn"})"
                                             "\n"
                                             R"({"place":"Utrekt"})"
                                             "\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0]["matches"], Json::array());
    ASSERT_FALSE(run.lines[0]["suggestions"].empty());
    EXPECT_EQ(run.lines[0]["suggestions"][0]["name"], "Antwerpen");
    EXPECT_EQ(run.lines[0]["suggestions"][0]["country"], "BE");
    EXPECT_EQ(run.lines[0]["suggestions"][0]["latitude"], 3073);
    EXPECT_EQ(run.lines[1]["suggestions"][0]["name"], "Utrecht");
}

TEST(PlaceCommand, BadLinesAreAnsweredWithTheError) {
    const struct {
        const char* line;
        const char* error;
    } rows[] = {
        {R"({"day":1,"month":1,"year":2000})", "missing field \"place\""},
        {R"({"place":3})", "field \"place\" is not a text"},
        {R"({"place":"Utrecht","day":1,"month":1})", "give \"day\", \"month\" and \"year\" together, or none of them"},
        {R"({"place":"Utrecht","day":30,"month":2,"year":2000})",
         "field \"day\" must be 1..29 (month 2 of 2000 has 29 days)"},
        {R"({"place":"Utrecht","day":1,"month":1,"year":2000,"localTime":1440})",
         "field \"localTime\" must be 0..1439 minutes after midnight"},
        {R"({"place":"Utrecht","day":"1","month":1,"year":2000})", "field \"day\" is not a number"},
        {R"(["Utrecht"])", "line is not a JSON object"},
    };
    std::string input;
    for (const auto& row : rows) input += std::string(row.line) + "\n";
    input += R"({"place":"Utrecht"})"
             "\n";
    const PlaceRun run = runCommand("place", input);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(run.lines[i]["error"], rows[i].error) << rows[i].line;
    EXPECT_EQ(run.lines.back()["matches"][0]["name"], "Utrecht");  // the line after the errors is answered
}

TEST(PlaceCommand, ChartCommandsTakeAPlace) {
    const std::string date = R"("day":15,"month":7,"year":1950,"localTime":720,"houseSystem":8)";
    // clang-format off
    PlaceRun charts = runCommand("chart",
                                       "{" + date + R"(,"place":"Jakarta"})" "\n"
                                       "{" + date + R"(,"latitude":-373,"longitude":-6411,"zoneOffset":-450})" "\n"
                                       "{" + date + R"(,"place":"Jakarta","zoneOffset":-420})" "\n"
                                       "{" + date + R"(,"place":"Xqzwvk"})" "\n"
                                       "{" + date + R"(,"place":7})" "\n");
    // clang-format on
    EXPECT_EQ(charts.status, 1);
    ASSERT_EQ(charts.lines.size(), 5u);
    // The place gives the coordinates and +07:30, and what the zone rules say of the clock time.
    EXPECT_EQ(charts.lines[0]["ambiguous"], false);
    EXPECT_EQ(charts.lines[0]["nonexistent"], false);
    for (const char* flag : {"ambiguous", "nonexistent"}) charts.lines[0].erase(flag);
    EXPECT_EQ(charts.lines[0], charts.lines[1]);
    EXPECT_EQ(charts.lines[2]["zoneOffset"], -420);  // a zoneOffset given is used as given
    EXPECT_EQ(charts.lines[2]["latitude"], -373);
    EXPECT_EQ(charts.lines[3]["error"], "no place matches \"Xqzwvk\" (field \"place\")");
    EXPECT_EQ(charts.lines[4]["error"], "field \"place\" is not a text");

    // The timing commands read their natal chart the same way.
    const std::string start =
        R"(,"kind":"solar","timingFromDay":1,"timingFromMonth":1,"timingFromYear":2000,"precessedReturns":0})";
    PlaceRun returns =
        runCommand("return", R"({"natal":{"name":"A",)" + date + R"(,"place":"Luik"})" + start + "\n" +
                                 R"({"natal":{"name":"A",)" + date +
                                 R"(,"latitude":3038,"longitude":-334,"zoneOffset":-60})" + start + "\n");
    ASSERT_EQ(returns.status, 0);
    ASSERT_EQ(returns.lines.size(), 2u);
    for (const char* flag : {"ambiguous", "nonexistent"}) returns.lines[0].erase(flag);
    EXPECT_EQ(returns.lines[0], returns.lines[1]);
    const PlaceRun missing =
        runCommand("return", R"({"natal":{"name":"A",)" + date + R"(,"place":"Xqzwvk"})" + start + "\n");
    EXPECT_EQ(missing.lines[0]["error"], "natal: no place matches \"Xqzwvk\" (field \"place\")");
}

}  // namespace
}  // namespace velmaroon
