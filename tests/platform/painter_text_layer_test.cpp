// The invisible text layer of printer and PDF pages: the characters it writes for
// every symbol of the stroke font, and the words a PDF reader copies from a legend
// and a report drawn into a PDF file (read back with pdftotext, of poppler-utils).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <regex>
#include <string>
#include <vector>

#include "aspects/symbols.h"
#include "analysis/views.h"
#include "view_inputs/view_inputs.h"
#include "graphics/page_mapping.h"
#include "platform/painter_target.h"
#include "platform/picture_file.h"
#include "support/scratch_path.h"
#include "support/test_platform.h"
#include "base/draw_target.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The one application of the test program (painting needs it for fonts and printers).
void ensureApplication() { testing::testPlatform(); }

std::string layerText(std::string_view bytes) { return PainterTarget::textLayerText(bytes).toStdString(); }

// Written out one by one, not counted from the first, so that a code off by one
// shows as the neighbour's sign.
constexpr const char* signSigns[12] = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
constexpr const char* pointSigns[symbolPointCount] = {
    "☉",          "☽",      "☿",       "♀", "♂",  "♃",  "♄",  "♅",  "♆", "♇",
    "Persephone", "Hermes", "Demeter", "☊", "As", "Mc", "Ep", "Vx", "⊕",
};
constexpr const char* aspectSigns[searchedAspectRows] = {"☌",  "☌-", "✶-", "□-", "△-", "☍",
                                                         "☍-", "-☍", "-△", "-□", "-✶", "-☌"};

TEST(TextLayer, EverySymbolCodeBecomesItsOwnSign) {
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(layerText(glyphText(signGlyph(s)).view()), signSigns[s]) << signLatinNames[s];
    for (int j = 0; j < symbolPointCount; ++j)
        EXPECT_EQ(layerText(glyphText(pointGlyph(j)).view()), pointSigns[j]) << pointNames[j];
    for (int k = 0; k < searchedAspectRows; ++k)
        EXPECT_EQ(layerText(glyphText(aspectGlyph(k)).view()), aspectSigns[k]) << aspectNames[k];
    EXPECT_EQ(layerText(glyphText(retrogradeGlyph).view()), "℞");
    EXPECT_EQ(layerText("\x93"), "⚷");  // Chiron
    EXPECT_EQ(layerText("\x94"), "⚸");  // Lilith
    constexpr const char* minorSigns[minorAspectCount] = {"SSx", "Qcx", "SSq", "Ses", "Q", "bQ"};
    for (int m = 0; m < minorAspectCount; ++m)
        EXPECT_EQ(layerText(glyphText(aspectGlyph(firstMinorKind + m)).view()), minorSigns[m]) << minorAspectNames[m];
    // Plain text as it is, the program's degree mark as the degree sign, and a blank
    // for each code the font has no character for (149, 162..164, 177, 184..).
    EXPECT_EQ(layerText("12`34' Zon"), "12°34' Zon");
    EXPECT_EQ(layerText("a\x95\xA3\xB1\xB8\xFF"
                        "b"),
              "a     b");
}

// The words pdftotext reads from a PDF file, every run of blanks and line ends as
// one blank.
std::string pdfWords(const std::string& file) {
    EXPECT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(file), "-"});
    EXPECT_TRUE(reader.waitForFinished(60000));
    const std::string text = QString::fromUtf8(reader.readAllStandardOutput()).toStdString();
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// One view of the chart drawn into a PDF file as velmaroon-cli render draws it.
std::string viewAsPdf(const char* name, int view, const ChartRecord& chart, bool hypotheticals) {
    ensureApplication();
    AppState state;
    initialiseState(state);
    state.workChart = chart;
    state.natalChart = chart;
    state.currentView = view;
    state.settings.showHypotheticals = hypotheticals ? 1 : 0;
    state.settings.colourMode = 1;
    DrawContext draw;
    setScreenMapping(draw.page, ScreenGeometry{1440, 1200, 0});
    draw.colourMode = state.settings.colourMode;
    draw.screenBackground = 0xFFFFFF;
    const std::string file = scratchPath(name);
    const std::string error = writePictureFile(file, PictureFormat::Pdf, 1440, 1200, [&](DrawTarget& target) {
        draw.target = &target;
        drawCurrentView(draw, viewsInputOf(state));
    });
    EXPECT_EQ(error, "");
    return pdfWords(file);
}

// The texts of wanted that words lacks.
std::vector<std::string> missing(const std::string& words, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const std::string& w : wanted)
        if (words.find(w) == std::string::npos) out.push_back(w);
    return out;
}

// The legend names every sign, point and aspect beside its symbol: a PDF reader
// copies each symbol with the name it stands for.
TEST(TextLayer, ThePdfOfTheLegendHoldsEverySymbolBesideItsName) {
    std::vector<std::string> entries;
    for (int s = 0; s < 12; ++s) entries.push_back(std::string(signSigns[s]) + " " + signLatinNames[s] + " ");
    for (int j = 0; j < symbolPointCount; ++j) entries.push_back(std::string(pointSigns[j]) + " " + pointNames[j]);
    for (int k = 0; k < searchedAspectRows; ++k) entries.push_back(std::string(aspectSigns[k]) + " " + aspectNames[k]);
    const std::string words = viewAsPdf("velmaroon_legend.pdf", Legend, ChartRecord{}, true);
    EXPECT_EQ(missing(words, entries), std::vector<std::string>{}) << words;
}

// A chart with its first cusp in Aries, each next one in the next sign (cusp h at
// 15 degrees and 3h minutes), and point j at 10 + j degrees of sign j mod 12, Saturn
// retrograde.
ChartRecord chartThroughTheSigns() {
    ChartRecord chart;
    chart.name = "Tekens";
    chart.day = 1;
    chart.month = 1;
    chart.year = 2000;
    chart.localTime = 720;
    chart.latitude = 3125;
    chart.longitude = -307;
    chart.zoneOffset = -60;
    chart.houseSystem = Placidus;
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = (h - 1) * 3000 + 1500 + 5 * h;
    for (int j = 0; j < pointCount; ++j) chart.points[j] = (j % 12) * 3000 + (10 + j) * 100;
    chart.retrogradeMask = 1 << Saturn;
    chart.status = validStatus;
    return chart;
}

// The report copied from a PDF: every cusp in its own sign, every point line with
// its symbol, its sign and, for Saturn, the retrograde mark.
TEST(TextLayer, ThePdfOfTheReportHoldsTheSignOfEveryCuspAndPoint) {
    const ChartRecord chart = chartThroughTheSigns();
    for (const bool hypotheticals : {false, true}) {
        SCOPED_TRACE(hypotheticals ? "with the hypothetical bodies" : "without them");
        std::vector<std::string> texts;
        for (int h = 1; h <= 12; ++h) {
            const int minutes = (5 * h * 60 + 50) / 100;
            texts.push_back("15 " + std::string(signSigns[h - 1]) + " " + (minutes < 10 ? "0" : "") +
                            std::to_string(minutes));
        }
        for (int j = 0; j <= Pars; ++j) {
            if (!hypotheticals && (j == Persephone || j == Hermes || j == Demeter)) continue;
            if (hypotheticals && j == Midheaven) continue;  // the report shows it as cusp 10
            texts.push_back(std::string(pointSigns[j]) + " " + std::to_string(10 + j) + " " + signSigns[j % 12] +
                            " 00" + (j == Saturn ? "℞" : ""));
        }
        const std::string words = viewAsPdf("velmaroon_report.pdf", Report, chart, hypotheticals);
        EXPECT_EQ(missing(words, texts), std::vector<std::string>{}) << words;
    }
}

}  // namespace
}  // namespace velmaroon
