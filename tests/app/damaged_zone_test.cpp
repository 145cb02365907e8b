// A town whose zone file is damaged: the person dialog does not stop the program;
// the place dialog says that the zone is unknown and why, and keeps the zone the
// chart has for the user to check.
#include <filesystem>
#include <fstream>
#include <random>

#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::placeField, person::dateField, person::timeField, person::okButton;
using placeControl::zoneMeaning, placeControl::zoneWarning;

// A zone folder of its own (the C library's TZDIR) for as long as it lives.
class ScratchZones {
public:
    ScratchZones() {
        std::string pattern = ::testing::TempDir() + "zones-XXXXXX";
        folder_ = mkdtemp(pattern.data());
        if (const char* old = std::getenv("TZDIR")) old_ = old, hadOld_ = true;
        setenv("TZDIR", folder_.c_str(), 1);
    }
    ~ScratchZones() {
        if (hadOld_) setenv("TZDIR", old_.c_str(), 1);
        else unsetenv("TZDIR");
        std::filesystem::remove_all(folder_);
    }
    ScratchZones(const ScratchZones&) = delete;
    ScratchZones& operator=(const ScratchZones&) = delete;
    void write(const std::string& zone, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(folder_ + "/" + zone).parent_path());
        std::ofstream(folder_ + "/" + zone, std::ios::binary) << bytes;
    }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_, old_;
    bool hadOld_ = false;
};

using DamagedZone = DialogTest;

TEST_F(DamagedZone, ThePlaceDialogSaysTheZoneIsUnknownAndKeepsTheZoneToCheck) {
    ScratchZones zones;
    std::mt19937 random(6);
    std::string noise(383, '\0');
    for (char& c : noise) c = char(random());
    zones.write("Asia/Jakarta", noise);

    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Jakarta")
        .type(dateField, "12-6-1950")
        .type(timeField, "10:00")
        .leave()
        .click(okButton);
    String warning, meaning;
    user.when(placeDialogId)
        .run([&] {
            warning = fieldText(placeDialog(), zoneWarning);
            meaning = fieldText(placeDialog(), zoneMeaning);
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    const std::string text = warning.str();
    EXPECT_NE(text.find("beschadigd"), std::string::npos) << text;
    EXPECT_NE(text.find("Asia/Jakarta"), std::string::npos) << text;
    EXPECT_NE(text.find("Vul de tijdzone"), std::string::npos) << text;
    EXPECT_EQ(meaning, String("-01:00 = UTC+1\n(Asia/Jakarta onbekend)"));
    EXPECT_EQ(testState().workChart.latitude, -373) << "the place is still Jakarta";
    EXPECT_EQ(testState().workChart.zoneOffset, defaultZoneOffset) << "the zone kept, not a guess of the program";
}

}  // namespace
}  // namespace velmaroon::testing
