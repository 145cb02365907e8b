#include "app/exchange_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/stored_entries.h"
#include "app_fixture.h"
#include "base/strings.h"
#include "data/aaf.h"
#include "data/aaf_import.h"
#include "data/birth_file.h"
#include "data/data_lines.h"
#include "runtime/controls.h"
#include "runtime/messages.h"
#include "runtime/properties.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const std::string fiftyRecords = std::string(VELMAROON_SOURCE_DIR) + "/tests/data/aaf/fifty.aaf";
const std::string ferber = "Tobias Ferber*27,9,1970*664*Kandel/Pfalz*2945,-491*-60*M\r\n";

WindowDescriptor control(const WindowDescriptor& dialog, int id) { return findChild(dialog, id, ""); }

int selectedCount(const WindowDescriptor& list) {
    int n = 0;
    for (int i = selectedItem(list, -1); i >= 0; i = selectedItem(list, i)) ++n;
    return n;
}

using ExchangeDialogs = MainWindowTest;

// The list shows every record, the ones already stored or twice in the file not
// chosen; the chosen ones are appended after the confirmation, their new places too.
TEST_F(ExchangeDialogs, ImportShowsTheRecordsAndAppendsTheChosenAfterTheConfirmation) {
    writeBytes(folder.file("velto.bse"), ferber);
    ScriptedUser user;
    user.answerFileDialog(String(fiftyRecords));
    user.when(mainWindowTemplate).menu(MenuImport).menu(MenuExit);
    user.when(import_dialog::templateId)
        .run([] {
            const WindowDescriptor list = control(importDialog(), import_dialog::recordList);
            ASSERT_EQ(getProperty(list, property::itemCount), 50);
            // 48 can be stored; Tobias Ferber is stored already, Pieter Jansen comes twice.
            EXPECT_EQ(selectedCount(list), 46);
            EXPECT_EQ(itemText(list, 0).str(),
                      "regel 3: Tobias Ferber  |  27 September 1970 11:04  |  Kandel/Pfalz  |  al opgeslagen");
            EXPECT_NE(itemText(list, 2).str().find("geen tijd"), std::string::npos);
            EXPECT_NE(itemText(list, 20).str().find("KAN NIET: Geen geldige datum"), std::string::npos);
        })
        .click(import_dialog::noneButton)
        .run([] { EXPECT_EQ(selectedCount(control(importDialog(), import_dialog::recordList)), 0); })
        .click(import_dialog::importButton)  // nothing chosen: the dialog says so and stays
        .run([] {
            EXPECT_NE(
                getTextProperty(control(importDialog(), import_dialog::notesText)).str().find("nog niets gekozen"),
                std::string::npos);
        })
        // As the keyboard does it: to the second line and Space, three down and Space.
        .focus(import_dialog::recordList)
        .key(VK_HOME)
        .key(VK_DOWN)
        .key(VK_SPACE)
        .key(VK_DOWN)
        .key(VK_DOWN)
        .key(VK_DOWN)
        .key(VK_SPACE)
        .run([] {
            EXPECT_NE(getTextProperty(control(importDialog(), import_dialog::notesText)).str().find("zomertijd"),
                      std::string::npos);
        })
        .click(import_dialog::importButton);
    user.when(confirmation::templateId)
        .run([] {
            const std::string question =
                getTextProperty(findChild(confirmationDialog(), confirmation::textField, "")).str();
            EXPECT_NE(question.find("2 personen toevoegen aan velto.bse, en 2 nieuwe plaatsen"), std::string::npos)
                << question;
        })
        .click(confirmation::confirmButton);
    user.when(exchange_outcome::templateId).click(exchange_outcome::okButton);
    run(user);
    EXPECT_EQ(readBytes(folder.file("velto.bse")), ferber +
                                                       "Paul Cezanne*19,1,1839*60*Aix-en-Provence*2611,-327*-22*M\n"
                                                       "Hendrik de Boer*12,1,1941*390*Amsterdam*3142,-293*-120*M\n");
    EXPECT_EQ(readBytes(folder.file("velto.loc")), "Aix-en-Provence*2611,-327*-22\nAmsterdam*3142,-293*-60\n");
}

TEST_F(ExchangeDialogs, AFailedImportWritesNothingAndSaysSo) {
    writeBytes(folder.file("velto.bse"), ferber);
    ScriptedUser user;
    user.answerFileDialog(String(fiftyRecords));
    user.when(mainWindowTemplate).menu(MenuImport).menu(MenuExit);
    user.when(import_dialog::templateId)
        .run([] { simulateAppendError(ENOSPC); })
        .click(import_dialog::importButton)
        .run([] { simulateAppendError(0); })
        .click(import_dialog::cancelButton);
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    run(user);
    simulateAppendError(0);
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_NE(user.errorBoxes()[0].find("Er is niets ge"), std::string::npos) << user.errorBoxes()[0];
    EXPECT_NE(user.errorBoxes()[0].find("velto.bse is niet veranderd"), std::string::npos);
    EXPECT_EQ(readBytes(folder.file("velto.bse")), ferber);
    EXPECT_FALSE(std::filesystem::exists(folder.file("velto.loc")));
}

// The export of every person reads back as the same lines; a chosen one goes to CSV.
TEST_F(ExchangeDialogs, ExportWritesAllOrTheChosenPersons) {
    const std::string lines = ferber + "Dani\x89lle*2,4,1961*615*Ede*3122,-340*-60*V\r\n";
    writeBytes(folder.file("velto.bse"), lines);
    const std::string aaf = folder.file("uit.aaf"), csv = folder.file("uit.csv");
    ScriptedUser user;
    user.answerFileDialog(String(aaf));  // "Bladeren..." chooses the file
    user.when(mainWindowTemplate).menu(MenuExport).menu(MenuExport).menu(MenuExit);
    user.when(export_dialog::templateId)
        .click(export_dialog::browseButton)
        .run([&] { EXPECT_EQ(getTextProperty(control(exportDialog(), export_dialog::fileField)).str(), aaf); })
        .click(export_dialog::exportButton);
    user.when(exchange_outcome::templateId).click(exchange_outcome::okButton);
    user.when(export_dialog::templateId)
        .select(export_dialog::personList, 1)
        .click(export_dialog::csvFormat)
        .clear(export_dialog::fileField)
        .type(export_dialog::fileField, String(aaf))  // the extension follows the format
        .click(export_dialog::exportButton);
    user.when(exchange_outcome::templateId).click(exchange_outcome::okButton);
    run(user);
    const std::string written = readBytes(aaf);
    EXPECT_EQ(written.rfind("#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,", 0), 0u) << written;
    std::string back;
    for (const AafRecord& r : parseAaf(decodeExchangeText(written).utf8)) {
        ImportSources none;
        const ImportCandidate c = prepareCandidate(r, none);
        ASSERT_TRUE(c.entry);
        back += formatBirthLine(*c.entry).str() + "\r\n";
    }
    EXPECT_EQ(back, lines);
    ASSERT_EQ(user.fileDialogTitles().size(), 1u);
    EXPECT_EQ(user.fileDialogTitles()[0], "Exporteren naar");
    EXPECT_EQ(readBytes(csv),
              "\xEF\xBB\xBFnaam,datum,tijd,plaats,breedte,lengte,zone\r\nDani\xC3\xABlle,1961-04-02,10:15,Ede,52.0333,"
              "5.6667,+01:00\r\n");
}

}  // namespace
}  // namespace velmaroon::testing
