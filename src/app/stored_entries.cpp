#include "app/stored_entries.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "app/user_messages.h"
#include "base/codepage.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/place_file.h"
#include "runtime/windows.h"
#include "text/text_forms.h"
#include "base/strings.h"
#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {
namespace {

using namespace confirmation;

// Room for seven lines of about 56 characters.
constexpr ControlTemplate confirmControls[] = {
    {textField, ControlKind::StaticText, "", 10, 30, 250, 58},
    {confirmButton, ControlKind::PushButton, "", 140, 8, 58, 14, style::tabStop | style::group},
    {cancelButton, ControlKind::PushButton, "Annuleren", 205, 8, 50, 14,
     style::tabStop | style::group | style::defaultButton},
};
constexpr WindowTemplate confirmTemplate{templateId,   TemplateKind::Dialog,
                                         "Bevestigen", 60,
                                         60,           265,
                                         96,           frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                         nullptr,      confirmControls};

WindowDescriptor confirmDescriptor;

}  // namespace

String wrappedText(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(" \n");
        const std::string_view word = text.substr(0, end);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // A line break of the text stays one.
        if (end != std::string_view::npos && text[end] == '\n') {
            out += '\n';
            lineLength = 0;
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return String(std::move(out));
}

namespace {

// saveFailureText speaks of "Save"; here the user chose another button.
std::string withButton(std::string text, const char* action) {
    const std::string save = "\"Save\"";
    const std::string button = std::string("\"") + action + "\"";
    for (std::size_t at = text.find(save); at != std::string::npos; at = text.find(save, at + button.size()))
        text.replace(at, save.size(), button);
    return text;
}

void report(const RewriteResult& result, const char* fileName, const String& name, const char* action) {
    const bool incomplete = result.lineFound && result.save.problem != EntryProblem::None &&
                            result.save.problem != EntryProblem::BadCharacterInName &&
                            result.save.problem != EntryProblem::BadCharacterInPlace &&
                            result.save.problem != EntryProblem::LineTooLong;
    const std::string title = incomplete ? "Gegevens onvolledig" : std::string(action) + " mislukt";
    showUserMessage(title.c_str(), rewriteFailureText(result, fileName, name, action));
}

bool isPersonFile(const char* fileName) { return std::string(fileName) == birthFileName; }

}  // namespace

WindowDescriptor confirmationDialog() { return runningWindow(templateId); }

bool confirmAction(const WindowDescriptor& owner, const String& title, const String& question, const String& action) {
    static const WindowTemplate templates[] = {confirmTemplate};
    useProgramResources(ModuleResources{templates});
    // The question is an object of this call: its descriptor and its handlers.
    WindowDescriptor confirmDescriptor;
    const WindowHandlers handlers = WindowHandlers(&confirmDescriptor)
                                        .onLoaded([&] { centreOverMainWindow(confirmDescriptor); })
                                        .onCommand([&](int id) {
                                            if (id == confirmButton) closeWindow(confirmDescriptor, 1);
                                            else if (id == cancelButton) closeWindow(confirmDescriptor, 0);
                                        });
    prepareWindow(confirmDescriptor, templateId, "Dialog", handlers);
    if (!loadWindow(confirmDescriptor, owner)) return false;
    setTextProperty(confirmDescriptor, title);
    setTextProperty(findChild(confirmDescriptor, textField, ""), wrappedText(question.view(), 56));
    setTextProperty(findChild(confirmDescriptor, confirmButton, ""), action);
    const int answer = runModal(confirmDescriptor);
    if (windowExists(confirmDescriptor.window)) destroyWindow(confirmDescriptor);
    return answer == 1;
}

String describeBirthData(const ChartRecord& c, const AppState& state) {
    String text = formatDate(c.day, c.month, c.year, state.monthNames);
    if (isTimeSet(c.localTime)) text += String(" ") + formatClockTime(c.localTime);
    text += String(", ") + c.place;
    if (isCoordinateSet(c.latitude) && isCoordinateSet(c.longitude))
        text += String(", ") + formatLatitude(c.latitude) + String(" ") + formatLongitude(c.longitude);
    if (c.sex == 'V' || c.sex == 'M') text += String(c.sex == 'V' ? ", vrouw" : ", man");
    return text;
}

std::string rewriteFailureText(const RewriteResult& result, const char* fileName, const String& name,
                               const char* action) {
    const std::string file = fileName;
    const bool person = isPersonFile(fileName);
    const std::string what = person ? "De persoon" : "De plaats";
    if (!result.lineFound && result.save.errorNumber == 0)
        return what + " \"" + name.str() + "\" staat niet meer in " + file +
               ": het bestand is buiten het programma veranderd. Er is niets " +
               (std::string(action) == "Verwijderen" ? "verwijderd" : "gewijzigd") +
               ". Kies de naam opnieuw en probeer het nog eens.";
    if (result.save.problem != EntryProblem::None) {
        SaveResult problem = result.save;
        return withButton(saveFailureText(problem, fileName), action);
    }
    const std::string done = std::string(action) == "Verwijderen" ? "verwijderd" : "gewijzigd";
    const std::string again = " en kies opnieuw \"" + std::string(action) + "\". " + file + " is niet veranderd.";
    const WriteFailureText why = dataFileWriteFailure(result.save.errorNumber, fileName);
    return file + " kon niet worden " + done + ": " + why.reason + ". " + why.remedy + again;
}

bool changeStoredPerson(const AppState& state, const WindowDescriptor& owner, const String& storedName,
                        const ChartRecord& chart) {
    ChartRecord stored;
    // What the file holds now, for the question.
    String before;
    if (findBirthEntry(storedName, stored)) before = describeBirthData(stored, state);
    const String question = String("De gegevens van ") + storedName + String(" in ") + String(birthFileName) +
                            String(" worden vervangen.\nNu: ") + before + String(".\nWordt: ") +
                            describeBirthData(chart, state) + String(".\nWijzigen?");
    if (!confirmAction(owner, String("Persoon wijzigen"), question, String("Wijzigen"))) return false;
    const RewriteResult result = changeBirthEntry(storedName, chart);
    if (!result) report(result, birthFileName, storedName, "Wijzigen");
    return static_cast<bool>(result);
}

bool removeStoredPerson(const AppState& state, const WindowDescriptor& owner, const String& storedName,
                        const ChartRecord& chart) {
    const String question = storedName + String(" (") + describeBirthData(chart, state) + String(") wordt uit ") +
                            String(birthFileName) +
                            String(" verwijderd.\nDat kan niet ongedaan worden gemaakt.\nVerwijderen?");
    if (!confirmAction(owner, String("Persoon verwijderen"), question, String("Verwijderen"))) return false;
    const RewriteResult result = removeBirthEntry(storedName);
    if (!result) report(result, birthFileName, storedName, "Verwijderen");
    return static_cast<bool>(result);
}

bool changeStoredPlace(const WindowDescriptor& owner, const String& storedName, const ChartRecord& chart,
                       std::int16_t zoneOffset) {
    String before;
    if (const std::optional<PlaceEntry> stored = storedPlace(storedName.trimmed().lower()))
        before = formatLatitude(stored->latitude) + String(" ") + formatLongitude(stored->longitude) +
                 String(", zone ") + formatZone(stored->zoneOffset);
    const String after = formatLatitude(chart.latitude) + String(" ") + formatLongitude(chart.longitude) +
                         String(", zone ") + formatZone(zoneOffset);
    const String question = String("De plaats ") + storedName + String(" in ") + String(placeFileName) +
                            String(" krijgt nieuwe gegevens.\nNu: ") + before + String(".\nWordt: ") + after +
                            String(".\nPersonen in velto.bse houden hun eigen gegevens.\nWijzigen?");
    if (!confirmAction(owner, String("Plaats wijzigen"), question, String("Wijzigen"))) return false;
    const RewriteResult result = changePlaceEntry(storedName, chart, zoneOffset);
    if (!result) report(result, placeFileName, storedName, "Wijzigen");
    return static_cast<bool>(result);
}

bool removeStoredPlace(const WindowDescriptor& owner, const String& storedName) {
    const String question = String("De plaats ") + storedName + String(" wordt uit ") + String(placeFileName) +
                            String(" verwijderd.\nPersonen in velto.bse houden hun eigen gegevens.\nVerwijderen?");
    if (!confirmAction(owner, String("Plaats verwijderen"), question, String("Verwijderen"))) return false;
    const RewriteResult result = removePlaceEntry(storedName);
    if (!result) report(result, placeFileName, storedName, "Verwijderen");
    return static_cast<bool>(result);
}

}  // namespace velmaroon
