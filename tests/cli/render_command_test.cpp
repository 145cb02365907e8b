// velmaroon-cli render: every view into PNG, PDF and SVG files of the size asked
// for, and bad input answered with one message naming the field, exit status 1
// and no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "base/draw_target.h"

// Without the Qt layer velmaroon-cli has no picture files to write.
#ifdef VELMAROON_PICTURE_FILES
#include <fcntl.h>

#include "platform/picture_file.h"

namespace velmaroon {
namespace {

namespace fs = std::filesystem;

struct RenderRun {
    int status;
    std::string out, err;
};

RenderRun render(const std::string& input, const std::vector<std::string>& options) {
    std::vector<const char*> argv = {"velmaroon-cli", "render"};
    for (const std::string& option : options) argv.push_back(option.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    RenderRun run;
    run.status = runCli(int(argv.size()), argv.data(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A fresh folder for the files of one test.
struct Folder {
    fs::path path;
    // Named after the test and the process, so that concurrent runs keep apart.
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / ("velmaroon_render_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string operator/(const std::string& file) const { return (path / file).string(); }
    int fileCount() const { return int(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
};

const std::string person =
    R"("chart":{"name":"Dani\u00eblle","place":"Amsterdam","day":12,"month":5,"year":1950,"localTime":870,)"
    R"("latitude":3122,"longitude":-293,"zoneOffset":-60})";
const std::string partners =
    R"("partner1":{"name":"Anna","day":3,"month":8,"year":1962,"localTime":300,"latitude":3122,"longitude":-293,"zoneOffset":-60},)"
    R"("partner2":{"name":"Bram","day":21,"month":12,"year":1965,"localTime":1200,"latitude":3100,"longitude":-400,"zoneOffset":-60})";
const std::string timing = R"("timing":{"timingFromDay":1,"timingFromMonth":3,"timingFromYear":2020})";
// The sky of a moment round the chart, and the first day of the transits.
const std::string transits =
    R"("outer":{"place":"Utrecht","day":1,"month":3,"year":2020,"localTime":720,"latitude":3125,)"
    R"("longitude":-307,"zoneOffset":-60},"transits":{"fromDay":1,"fromMonth":3,"fromYear":2020})";

std::string input(const std::string& view) {
    return "{\"view\":" + view + "," + person + "," + partners + "," + timing + "," + transits + "}";
}

TEST(RenderCommand, WritesEveryViewInEveryFormat) {
    Folder folder("formats");
    const char* names[] = {"start",     "report",       "wheel",  "legend",  "aspects",  "midpoints",
                           "harmonics", "relationship", "timing", "biwheel", "transits", "transitgraph"};
    for (int v = 0; v < 12; ++v) {
        for (const char* extension : {".png", ".pdf", ".svg"}) {
            const std::string file = folder / (names[v] + std::string(extension));
            // The view by its number for PNG, by its name otherwise.
            const std::string view =
                std::string(extension) == ".png" ? std::to_string(v) : "\"" + std::string(names[v]) + "\"";
            const RenderRun run = render(input(view), {"--out", file, "--width", "720", "--height=600"});
            ASSERT_EQ(run.status, 0) << names[v] << extension << ": " << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, "");
            const std::string bytes = fileText(file);
            if (std::string(extension) == ".png") {
                ASSERT_GT(bytes.size(), 24u);
                EXPECT_EQ(bytes.substr(1, 3), "PNG");
                const auto be32 = [&](int at) {
                    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
                           (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]);
                };
                EXPECT_EQ(be32(16), 720u);  // width and height of the IHDR chunk
                EXPECT_EQ(be32(20), 600u);
            } else if (std::string(extension) == ".pdf") {
                EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
                EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
            } else {
                EXPECT_NE(bytes.find("<svg"), std::string::npos);
                EXPECT_NE(bytes.find("</svg>"), std::string::npos);
                EXPECT_NE(bytes.find("viewBox=\"0 0 720 600\""), std::string::npos);
            }
        }
    }
    EXPECT_EQ(folder.fileCount(), 36);  // no temporary files are left behind
}

TEST(RenderCommand, DefaultSizeAndUpperCaseExtension) {
    Folder folder("default");
    const RenderRun run = render(R"({"view":"legend"})", {"--out=" + (folder / "LEGEND.PNG")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = fileText(folder / "LEGEND.PNG");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(std::uint8_t(bytes[18]) * 256 + std::uint8_t(bytes[19]), 1440);
    EXPECT_EQ(std::uint8_t(bytes[22]) * 256 + std::uint8_t(bytes[23]), 1200);
}

TEST(RenderCommand, BadInputNamesTheFieldAndLeavesNoFile) {
    struct Case {
        std::string input;
        std::string message;  // part of the one line on standard error
    } cases[] = {
        {"{\"view\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"chart":{}})", "missing field \"view\""},
        {R"({"view":"sky"})", "field \"view\" must be 0..11 or one of"},
        {R"({"view":12})", "field \"view\" must be 0..11"},
        {R"({"view":"biwheel",)" + person + "}", "missing field \"outer\""},
        {R"({"view":"transits",)" + person + R"(,"transits":{"fromDay":30,"fromMonth":2,"fromYear":2027}})",
         "transits: field \"fromDay\" must be 1..28"},
        {R"({"view":"wheel"})", "missing field \"chart\""},
        {R"({"view":"report","chart":{"day":12,"year":1950,"localTime":870,"latitude":0,"longitude":0,"zoneOffset":0}})",
         "chart: missing field \"month\""},
        {R"({"view":"report","chart":{"day":12,"month":5,"year":1950,"localTime":"noon","latitude":0,"longitude":0,"zoneOffset":0}})",
         "chart: field \"localTime\""},
        {R"({"view":"relationship",)" + person + "}", "missing field \"partner1\""},
        {R"({"view":"timing",)" + person + "}", "missing field \"timing\""},
        {R"({"view":"timing",)" + person + R"(,"timing":{"timingFromDay":1,"timingFromMonth":3}})",
         "timing: missing field \"timingFromYear\""},
        {R"({"view":"legend","options":{"solarArcMethod":3}})", "options: field \"solarArcMethod\" must be 0..2"},
        {R"({"view":"legend","options":{"colourMode":2}})", "options: field \"colourMode\" must be 0 or 1"},
        {R"({"view":"legend","options":{"showExtraPoints":2}})", "options: field \"showExtraPoints\" must be 0 or 1"},
        {R"({"view":"wheel","chart":{"day":12,"month":12,"year":1950,"localTime":870,"latitude":3122,"longitude":-293,"zoneOffset":-60,"ayanamsa":"sayana"}})",
         "chart: field \"ayanamsa\" must be one of"},
        {R"({"view":"wheel","chart":{"day":12,"month":12,"year":1950,"localTime":870,"latitude":3122,"longitude":-293,"zoneOffset":-60,"houseSystem":10}})",
         "chart: field \"houseSystem\" must be 0..9"},
        {R"({"view":"legend","options":{"orbs":[750,750]}})", "options: field \"orbs\" must be a list of 12"},
        {R"({"view":"legend","options":{"orbs":[750,750,750,750,750,750,750,750,750,750,750,50]}})",
         "options: field \"orbs[11]\" must be 100..1000"},
        {R"({"view":"legend","options":{"minorAspects":3}})", "options: field \"minorAspects\" must be 0 or 1"},
        {R"({"view":"legend","options":{"minorOrbs":[200,200,200,200,200,20]}})",
         "options: field \"minorOrbs[5]\" must be 50..500"},
        {R"({"view":"legend","options":{"extraOrbs":[200]}})", "options: field \"extraOrbs\" must be a list of 2"},
        // The fields that chart refuses are refused here too, in every person.
        {R"({"view":"wheel","chart":{"day":12,"month":13,"year":1950,"localTime":870,"latitude":3122,"longitude":-293,"zoneOffset":-60}})",
         "chart: field \"month\" must be 1..12"},
        {R"({"view":"wheel","chart":{"day":0,"month":12,"year":1950,"localTime":870,"latitude":3122,"longitude":-293,"zoneOffset":-60}})",
         "chart: field \"day\" must be 1..31"},
        {R"({"view":"wheel","chart":{"day":12,"month":12,"year":1950,"localTime":870,"latitude":9000,"longitude":-293,"zoneOffset":-60}})",
         "chart: field \"latitude\" must be -5400..5400"},
        {R"({"view":"wheel","chart":{"day":12,"month":12,"year":1950,"localTime":5000,"latitude":3122,"longitude":-293,"zoneOffset":-60}})",
         "chart: field \"localTime\" must be 0..1439"},
        {R"({"view":"relationship","partner1":{"day":3,"month":8,"year":1962,"localTime":300,"latitude":3122,)"
         R"("longitude":-293,"zoneOffset":-60},"partner2":{"day":21,"month":12,"year":1965,"localTime":1200,)"
         R"("latitude":3100,"longitude":-20000,"zoneOffset":-60}})",
         "partner2: field \"longitude\" must be -10800..10800"},
        {R"({"view":"harmonics",)" + person + R"(,"options":{"harmonicNumber":-3}})",
         "options: field \"harmonicNumber\" must be 0..32767"},
        {R"({"view":"timing",)" + person +
             R"(,"timing":{"timingFromDay":1,"timingFromMonth":13,"timingFromYear":2020}})",
         "timing: field \"timingFromMonth\" must be 1..12"},
        {R"({"view":"timing",)" + person +
             R"(,"timing":{"timingFromDay":1,"timingFromMonth":3,"timingFromYear":2020,"timingLatitude":-6000}})",
         "timing: field \"timingLatitude\" must be -5400..5400"},
        // A list started before the birth would list every point in aspect with itself.
        {R"({"view":"timing",)" + person +
             R"(,"timing":{"timingFromDay":11,"timingFromMonth":5,"timingFromYear":1950}})",
         "timing: field \"timingFromYear\": the start date 11-5-1950 lies before the birth date 12-5-1950"},
    };
    Folder folder("bad");
    const std::string file = folder / "view.png";
    for (const Case& c : cases) {
        const RenderRun run = render(c.input, {"--out", file});
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.input << " gave " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(file)) << c.input;
    }
    // An earlier file of that name is left as it was.
    std::ofstream(file) << "earlier";
    EXPECT_EQ(render(R"({"view":"wheel"})", {"--out", file}).status, 1);
    EXPECT_EQ(fileText(file), "earlier");
    EXPECT_EQ(folder.fileCount(), 1);
}

TEST(RenderCommand, BadOptionsAreUsageErrors) {
    Folder folder("options");
    const std::vector<std::vector<std::string>> cases = {
        {},                               // no --out
        {"--out", folder / "wheel.jpg"},  // not a picture format
        {"--out", folder / "a.png", "--width", "0"},
        {"--out", folder / "a.png", "--height", "tall"},
        {"--out", folder / "a.png", "--depth", "3"},
        {"--out"},
    };
    for (const auto& options : cases) {
        const RenderRun run = render(R"({"view":"legend"})", options);
        EXPECT_EQ(run.status, 2) << (options.empty() ? "" : options.back());
        EXPECT_NE(run.err.find("velmaroon-cli render: "), std::string::npos);
    }
    EXPECT_EQ(folder.fileCount(), 0);
    // A folder that does not exist cannot take the file.
    const RenderRun run = render(R"({"view":"legend"})", {"--out", folder / "missing/wheel.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos);
}

// --out never writes into a folder, a FIFO or a device, named directly or through a
// symbolic link; a link to a regular file is written through.
TEST(RenderCommand, OutRefusesWhatIsNotARegularFile) {
    Folder folder("out");
    fs::create_directory(folder / "map.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    // A device node of its own (the null device's numbers), so that no real one is at stake.
    const bool device = ::mknod((folder / "device.png").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    std::ofstream(folder / "earlier.png") << "earlier";
    const struct Link {
        const char* name;
        const char* target;
    } links[] = {{"to-map.png", "map.png"},
                 {"to-pipe.png", "pipe.png"},
                 {"to-device.png", "device.png"},
                 {"to-nothing.png", "nothing.png"},
                 {"to-earlier.png", "earlier.png"}};
    for (const Link& link : links) fs::create_symlink(link.target, folder / link.name);
    const auto typeOf = [&](const std::string& name) { return fs::symlink_status(folder / name).type(); };

    struct Case {
        std::string name, message;
    };
    std::vector<Case> cases = {{"map.png", "is a folder"},
                               {"pipe.png", "is a FIFO"},
                               {"to-map.png", "is a symbolic link to a folder"},
                               {"to-pipe.png", "is a symbolic link to a FIFO"},
                               {"to-nothing.png", "is a symbolic link to nothing"}};
    if (device) {
        cases.push_back({"device.png", "is a device"});
        cases.push_back({"to-device.png", "is a symbolic link to a device"});
    } else {
        ASSERT_NE(::geteuid(), 0u) << "root makes device nodes";
    }
    for (const Case& c : cases) {
        const auto before = typeOf(c.name);
        const RenderRun run = render(R"({"view":"legend"})", {"--out", folder / c.name});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find("--out \"" + (folder / c.name) + "\" " + c.message), std::string::npos) << run.err;
        EXPECT_EQ(typeOf(c.name), before) << c.name << " was replaced";
    }
    EXPECT_TRUE(fs::is_empty(folder / "map.png"));
    EXPECT_EQ(typeOf("pipe.png"), fs::file_type::fifo);
    if (device) {
        EXPECT_EQ(typeOf("device.png"), fs::file_type::character);
    }
    EXPECT_FALSE(fs::exists(folder / "nothing.png"));

    const RenderRun through = render(R"({"view":"legend"})", {"--out", folder / "to-earlier.png"});
    EXPECT_EQ(through.status, 0) << through.err;
    EXPECT_EQ(fileText(folder / "to-earlier.png").substr(1, 3), "PNG");
    EXPECT_EQ(folder.fileCount(), 9 - (device ? 0 : 1)) << "no temporary file is left";
}

// The input is one JSON object of at most 1 MB, nested at most 64 levels deep.
TEST(RenderCommand, InputPastTheBoundsIsRefused) {
    Folder folder("bounds");
    const std::string legend = R"({"view":"legend"})";
    const struct Case {
        std::string input, message;
    } cases[] = {
        {std::string((1 << 20) - legend.size(), ' ') + legend, ""},
        {std::string((1 << 20) + 1 - legend.size(), ' ') + legend, "the input is longer than 1048576 bytes"},
        {R"({"view":"legend","x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         "the input nests arrays and objects deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        const RenderRun run = render(c.input, {"--out", folder / "legend.svg"});
        EXPECT_EQ(run.status, c.message.empty() ? 0 : 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(RenderCommand, PartnersAloneGiveTheRelationshipOrCompositeChart) {
    Folder folder("partners");
    for (int method : {0, 1}) {
        const std::string line =
            R"({"view":"report",)" + partners + R"(,"options":{"relationshipMethod":)" + std::to_string(method) + "}}";
        const RenderRun run = render(line, {"--out", folder / "report.svg"});
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// In black and white the wheel tells the aspect kinds apart by the line types of
// the program's defaults: dashed and dotted lines besides solid ones.
TEST(RenderCommand, ABlackAndWhiteWheelDrawsTheAspectLineTypes) {
    Folder folder("line_types");
    const std::string file = folder / "wheel.svg";
    const RenderRun run = render(R"({"view":"wheel","options":{"colourMode":0},)" + person + "}", {"--out", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = fileText(file);
    for (const char* dashes :
         {"stroke-dasharray=\"10,4\"", "stroke-dasharray=\"6,3,1,3\"", "stroke-dasharray=\"1,2,1,6\""})
        EXPECT_NE(svg.find(dashes), std::string::npos) << dashes;
}

// The words of a PDF, read back with pdftotext (poppler-utils).
std::string pdfWords(const std::string& file) {
    const std::string words = file + ".txt";
    EXPECT_EQ(std::system(("pdftotext '" + file + "' '" + words + "'").c_str()), 0)
        << "pdftotext (poppler-utils) is needed";
    return fileText(words);
}

// The wheel and the report carry the heading: who the chart is of, its kind, and
// the birth data; a PDF holds them as text.
TEST(RenderCommand, TheHeadingNamesThePersonAndTheKindOfChart) {
    Folder folder("heading");
    struct Case {
        std::string line;
        const char* title;
        const char* details;
    };
    const Case cases[] = {
        {R"({"view":"wheel",)" + person + "}", "Danielle - Geboortehoroscoop",
         "12 Mei 1950 14:30 Amsterdam 04'53 OL 52'02 NB"},
        {R"({"view":"report",)" + person + "}", "Danielle - Geboortehoroscoop", "12 Mei 1950 14:30 Amsterdam"},
        {R"({"view":"wheel",)" + partners + R"(,"options":{"relationshipMethod":0}})",
         "Anna en Bram - Relatiehoroscoop", "gemiddelde plaats"},
        {R"({"view":"wheel",)" + partners + R"(,"options":{"relationshipMethod":1}})", "Anna en Bram - Composiet",
         "middelpunten van beide horoscopen"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = folder / ("heading" + std::to_string(n++) + ".pdf");
        const RenderRun run = render(c.line, {"--out", file});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string words = pdfWords(file);
        EXPECT_NE(words.find(c.title), std::string::npos) << words;
        EXPECT_NE(words.find(c.details), std::string::npos) << words;
    }
}

// A full disk: every format says that no space is left, not that the picture
// could not be made. /dev/full fails every write as a full disk does.
TEST(RenderCommand, AFullDiskSaysThatNoSpaceIsLeft) {
    for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Pdf, PictureFormat::Svg}) {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        const std::string error = writePictureToDescriptor(full, "wheel", format, 720, 600, [](DrawTarget& target) {
            target.line(0, 0, 700, 500);
            target.moveTo(10, 10);
            target.text("Velmaroon");
        });
        ::close(full);
        EXPECT_NE(error.find("cannot write wheel: No space left on device"), std::string::npos)
            << int(format) << ": " << error;
    }
}

}  // namespace
}  // namespace velmaroon

#endif  // VELMAROON_PICTURE_FILES
