#include "app/exchange_dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog_centring.h"
#include "app/main_window.h"
#include "app/program_resources.h"
#include "app/stored_entries.h"
#include "app/user_messages.h"
#include "atlas/atlas.h"
#include "base/codepage.h"
#include "base/strings.h"
#include "data/aaf.h"
#include "data/aaf_import.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/data_lines.h"
#include "data/place_file.h"
#include "engine/chart_record.h"
#include "runtime/controls.h"
#include "runtime/messages.h"
#include "runtime/properties.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "text/text_forms.h"

namespace velmaroon {

namespace {

// Texts of the data layer are UTF-8; the windows show code page 437.
String shown(const std::string& utf8) { return String(utf8ToCp437(utf8)); }

constexpr ControlTemplate importControls[] = {
    {import_dialog::headline, ControlKind::StaticText, "", 8, 236, 424, 18},
    {import_dialog::recordList, ControlKind::ListBox, "", 8, 90, 424, 144, style::tabStop | style::multipleSelection},
    {import_dialog::notesText, ControlKind::StaticText, "", 8, 28, 424, 58},
    {import_dialog::importButton, ControlKind::PushButton, "Importeren", 8, 8, 60, 14,
     style::tabStop | style::group | style::defaultButton},
    {import_dialog::allButton, ControlKind::PushButton, "Alles kiezen", 76, 8, 60, 14, style::tabStop},
    {import_dialog::noneButton, ControlKind::PushButton, "Niets kiezen", 144, 8, 60, 14, style::tabStop},
    {import_dialog::cancelButton, ControlKind::PushButton, "Annuleren", 372, 8, 60, 14, style::tabStop},
};
constexpr ControlTemplate exportControls[] = {
    {0, ControlKind::StaticText, "Welke personen:", 8, 212, 150, 8},
    {export_dialog::allPersons, ControlKind::AutoRadioButton, "Alle personen", 8, 200, 200, 10,
     style::tabStop | style::group},
    {export_dialog::chosenPersons, ControlKind::AutoRadioButton, "De gekozen personen:", 8, 188, 200, 10},
    {export_dialog::personList, ControlKind::ListBox, "", 20, 84, 300, 102,
     style::tabStop | style::group | style::multipleSelection},
    {0, ControlKind::StaticText, "Formaat:", 8, 72, 60, 8},
    {export_dialog::aafFormat, ControlKind::AutoRadioButton, "AAF (voor andere astrologieprogramma's)", 70, 72, 200, 10,
     style::tabStop | style::group},
    {export_dialog::csvFormat, ControlKind::AutoRadioButton, "CSV (voor een spreadsheet)", 70, 60, 200, 10},
    {0, ControlKind::StaticText, "Bestand:", 8, 44, 60, 8},
    {export_dialog::fileField, ControlKind::EntryField, "", 70, 44, 186, 9, style::tabStop | style::group},
    {export_dialog::browseButton, ControlKind::PushButton, "Bladeren...", 262, 41, 58, 14, style::tabStop},
    {export_dialog::statusText, ControlKind::StaticText, "", 8, 26, 312, 16},
    {export_dialog::exportButton, ControlKind::PushButton, "Exporteren", 8, 8, 60, 14,
     style::tabStop | style::group | style::defaultButton},
    {export_dialog::cancelButton, ControlKind::PushButton, "Annuleren", 260, 8, 60, 14, style::tabStop},
};
constexpr ControlTemplate outcomeControls[] = {
    {exchange_outcome::text, ControlKind::StaticText, "", 10, 30, 300, 60},
    {exchange_outcome::okButton, ControlKind::PushButton, "OK", 130, 8, 50, 14,
     style::tabStop | style::group | style::defaultButton},
};
constexpr std::uint32_t decorations = frame::titleBar | frame::systemMenu | frame::dialogBorder;
constexpr WindowTemplate exchangeTemplates[] = {
    {import_dialog::templateId, TemplateKind::Dialog, "AAF-bestand importeren", 30, 20, 440, 258, decorations, nullptr,
     importControls},
    {export_dialog::templateId, TemplateKind::Dialog, "Personen exporteren", 40, 30, 328, 222, decorations, nullptr,
     exportControls},
    {exchange_outcome::templateId, TemplateKind::Dialog, "", 60, 60, 320, 98, decorations, nullptr, outcomeControls},
};

void useExchangeTemplates() { useProgramResources(ModuleResources(exchangeTemplates)); }

// The outcome of an import or an export, in a box of its own: a success is no
// error and does not come in the error box.
struct OutcomeBox {
    WindowDescriptor descriptor;
    const WindowHandlers handlers =
        WindowHandlers(&descriptor).onLoaded([this] { centreOverMainWindow(descriptor); }).onCommand([this](int id) {
            if (id == exchange_outcome::okButton) closeWindow(descriptor, 1);
        });
};

void showOutcome(const WindowDescriptor& owner, const char* title, const std::string& text) {
    useExchangeTemplates();
    OutcomeBox box;
    prepareWindow(box.descriptor, exchange_outcome::templateId, "Dialog", box.handlers);
    if (!loadWindow(box.descriptor, owner)) {
        showUserMessage(title, text);
        return;
    }
    setTextProperty(box.descriptor, String(title));
    setTextProperty(findChild(box.descriptor, exchange_outcome::text, ""), wrappedText(text, 60));
    runModal(box.descriptor);
    if (windowExists(box.descriptor.window)) destroyWindow(box.descriptor);
}

std::string dateAndTime(const BirthEntry& e) {
    return formatDate(e.day, e.month, e.year, dutchMonthNames()).str() + " " + formatClockTime(e.localTime).str();
}

// ---------------------------------------------------------------- import

struct ImportSession;
void selectionChanged(ImportSession& s);
void confirmAndImport(ImportSession& s);
void chooseAll(ImportSession& s, bool on);

// The import dialog and what it works on while it is open.
struct ImportSession {
    std::string fileName;
    TextEncoding encoding = TextEncoding::Utf8;
    std::vector<ImportCandidate> candidates;
    std::vector<bool> chosen;  // as the list shows it
    bool written = false;
    WindowDescriptor descriptor;

    WindowDescriptor control(int id) const { return findChild(descriptor, id, ""); }

    const WindowHandlers handlers = WindowHandlers(&descriptor)
                                        .onLoaded([this] { centreOverMainWindow(descriptor); })
                                        .onControl([this](int id, int notification) {
                                            if (id == import_dialog::recordList && notification == LN_SELECT)
                                                selectionChanged(*this);
                                        })
                                        .onCommand([this](int id) {
                                            if (id == import_dialog::importButton) confirmAndImport(*this);
                                            else if (id == import_dialog::allButton) chooseAll(*this, true);
                                            else if (id == import_dialog::noneButton) chooseAll(*this, false);
                                            else if (id == import_dialog::cancelButton)
                                                closeWindow(descriptor, cancelledResult);
                                        });
};

String recordRow(const ImportCandidate& c) {
    std::string row = c.nameAsGiven.empty() ? std::string("(geen naam)") : c.nameAsGiven;
    if (c.entry) {
        row = cp437ToUtf8(c.entry->name.view()) + "  |  " + cp437ToUtf8(dateAndTime(*c.entry)) + "  |  " +
              cp437ToUtf8(c.entry->place.view());
        std::string marks;
        if (c.alreadyStored) marks = "al opgeslagen";
        if (c.earlierInFile) marks += std::string(marks.empty() ? "" : ", ") + "dubbel in het bestand";
        for (const std::string& m : c.marks) marks += (marks.empty() ? "" : ", ") + m;
        if (!marks.empty()) row += "  |  " + marks;
    } else {
        row += "  |  KAN NIET: " + c.problem;
    }
    return shown("regel " + std::to_string(c.line) + ": " + row);
}

std::string notesOf(const ImportCandidate& c) {
    std::string text =
        "Regel " + std::to_string(c.line) + ", " + (c.nameAsGiven.empty() ? "zonder naam" : c.nameAsGiven) + ":";
    if (!c.entry) return text + " kan niet worden ge\xC3\xAFmporteerd. " + c.problem;
    if (c.alreadyStored)
        text += " velto.bse heeft al een persoon met deze naam; kies de regel alleen als u hem er nog eens bij wilt.";
    if (c.earlierInFile) text += " deze naam staat al eerder in het bestand.";
    for (const std::string& n : c.notes) text += " " + n;
    if (c.notes.empty() && !c.alreadyStored && !c.earlierInFile) text += " compleet.";
    text += " Wordt: " + cp437ToUtf8(formatBirthLine(*c.entry).view());
    return text;
}

int chosenCount(const ImportSession& s) {
    int n = 0;
    for (std::size_t i = 0; i < s.candidates.size(); ++i)
        if (s.chosen[i] && s.candidates[i].entry) ++n;
    return n;
}

void showHeadline(const ImportSession& s) {
    int storable = 0;
    for (const ImportCandidate& c : s.candidates) storable += c.entry ? 1 : 0;
    const std::string text = s.fileName + " (" + encodingName(s.encoding) +
                             "): " + std::to_string(s.candidates.size()) + " records, waarvan " +
                             std::to_string(storable) + " te importeren; " + std::to_string(chosenCount(s)) +
                             " gekozen. Spatie kiest een regel of laat hem weer los; \"Importeren\" voegt de gekozen "
                             "toe aan velto.bse.";
    setTextProperty(s.control(import_dialog::headline), wrappedText(utf8ToCp437(text), 96));
}

void showNotes(const ImportSession& s, std::size_t index) {
    setTextProperty(s.control(import_dialog::notesText), wrappedText(utf8ToCp437(notesOf(s.candidates[index])), 96));
}

void chooseAll(ImportSession& s, bool on) {
    const WindowDescriptor list = s.control(import_dialog::recordList);
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
        s.chosen[i] = on && s.candidates[i].entry.has_value();
        selectItem(list, static_cast<int>(i), s.chosen[i]);
    }
    showHeadline(s);
}

// The list tells that its selection changed, not where: the rows whose state
// differs from the kept one are the ones the user chose or left.
void selectionChanged(ImportSession& s) {
    const WindowDescriptor list = s.control(import_dialog::recordList);
    std::vector<bool> now(s.candidates.size(), false);
    for (int i = selectedItem(list, -1); i >= 0; i = selectedItem(list, i))
        if (static_cast<std::size_t>(i) < now.size()) now[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != s.chosen[i]) showNotes(s, i);
    s.chosen = now;
    showHeadline(s);
}

String keyOf(const String& text) { return text.trimmed().lower(); }

std::optional<PlaceEntry> storedPlaceOf(const String& key) { return storedPlace(key); }

void confirmAndImport(ImportSession& s) {
    std::vector<const ImportCandidate*> chosen;
    int skipped = 0;
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
        if (!s.chosen[i]) continue;
        if (s.candidates[i].entry) chosen.push_back(&s.candidates[i]);
        else ++skipped;
    }
    if (chosen.empty()) {
        setTextProperty(s.control(import_dialog::notesText),
                        shown("Er is nog niets gekozen: ga met de pijltjes naar een regel en kies hem met de spatie, "
                              "of kies \"Alles kiezen\"."));
        return;
    }
    int newPlaces = 0;
    {
        std::vector<std::string> seen;
        for (const ImportCandidate* c : chosen) {
            const String key = keyOf(c->place->place);
            if (storedPlaceOf(key)) continue;
            bool again = false;
            for (const std::string& k : seen) again = again || k == key.str();
            if (!again) {
                seen.push_back(key.str());
                ++newPlaces;
            }
        }
    }
    std::string question =
        std::to_string(chosen.size()) + (chosen.size() == 1 ? " persoon" : " personen") + " toevoegen aan velto.bse";
    if (newPlaces > 0)
        question += ", en " + std::to_string(newPlaces) + (newPlaces == 1 ? " nieuwe plaats" : " nieuwe plaatsen") +
                    " aan velto.loc";
    question += "?";
    if (skipped > 0)
        question += " " + std::to_string(skipped) + " gekozen " + (skipped == 1 ? "regel kan" : "regels kunnen") +
                    " niet worden ge\xC3\xAFmporteerd en " + (skipped == 1 ? "wordt" : "worden") + " overgeslagen.";
    question += " Wat al in velto.bse staat, blijft zoals het is.";
    if (!confirmAction(s.descriptor, String("Importeren"), shown(question), String("Importeren"))) return;

    const ImportResult result = appendImported(chosen, birthFilePath(), placeFilePath(), storedPlaceOf);
    if (result.personError != 0) {
        const WriteFailureText why = dataFileWriteFailure(result.personError, birthFileName);
        showUserMessage("Importeren mislukt",
                        "Er is niets ge\x8bmporteerd: velto.bse kon niet worden aangevuld: " + why.reason + ". " +
                            why.remedy + " en kies opnieuw \"Importeren\". velto.bse is niet veranderd.");
        return;
    }
    std::string done = std::to_string(result.personsWritten) +
                       (result.personsWritten == 1 ? " persoon is" : " personen zijn") + " toegevoegd aan velto.bse";
    if (result.placeError != 0) {
        const WriteFailureText why = dataFileWriteFailure(result.placeError, placeFileName);
        done += ", maar de nieuwe plaatsen konden niet in velto.loc worden opgeslagen: " + utf8ToCp437(why.reason) +
                ". De personen hebben hun co\x94rdinaten zelf; sla een plaats zo nodig later op met de plaatsdialoog.";
    } else if (result.placesWritten > 0) {
        done += ", " + std::to_string(result.placesWritten) +
                (result.placesWritten == 1 ? " nieuwe plaats" : " nieuwe plaatsen") + " aan velto.loc";
    }
    done += ". Roep een persoon op met \"Persoon\" en zijn naam.";
    s.written = true;
    showOutcome(s.descriptor, "Importeren", utf8ToCp437(done));
    closeWindow(s.descriptor, 1);
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// ---------------------------------------------------------------- export

struct ExportSession;
void exportControlChanged(ExportSession& s, int id, int notification);
void runExport(ExportSession& s);
void browse(ExportSession& s);

// The export dialog and what it works on while it is open.
struct ExportSession {
    std::vector<BirthEntry> persons;  // the lines of velto.bse with a name, in file order
    std::string replaceConfirmed;     // the file the save dialog has already asked to replace
    WindowDescriptor descriptor;

    WindowDescriptor control(int id) const { return findChild(descriptor, id, ""); }
    bool checked(int id) const { return getProperty(control(id), property::checkState) == 1; }
    void check(int id, bool on) const { setProperty(control(id), property::checkState, on ? 1 : 0); }

    const WindowHandlers handlers =
        WindowHandlers(&descriptor)
            .onLoaded([this] { centreOverMainWindow(descriptor); })
            .onControl([this](int id, int notification) { exportControlChanged(*this, id, notification); })
            .onCommand([this](int id) {
                if (id == export_dialog::exportButton) runExport(*this);
                else if (id == export_dialog::browseButton) browse(*this);
                else if (id == export_dialog::cancelButton) closeWindow(descriptor, cancelledResult);
            });
};

// The file field follows the format: its extension becomes .aaf or .csv.
void formatChosen(const ExportSession& s, bool csv) {
    std::string name = getTextProperty(s.control(export_dialog::fileField)).str();
    const std::string from = csv ? ".aaf" : ".csv", to = csv ? ".csv" : ".aaf";
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, from) == 0) {
        name.replace(name.size() - 4, 4, to);
        setTextProperty(s.control(export_dialog::fileField), String(name));
    }
}

void exportStatus(const ExportSession& s, const std::string& utf8) {
    setTextProperty(s.control(export_dialog::statusText), wrappedText(utf8ToCp437(utf8), 78));
}

void runExport(ExportSession& s) {
    std::vector<const BirthEntry*> chosen;
    if (s.checked(export_dialog::chosenPersons)) {
        const WindowDescriptor list = s.control(export_dialog::personList);
        for (int i = selectedItem(list, -1); i >= 0; i = selectedItem(list, i))
            if (static_cast<std::size_t>(i) < s.persons.size())
                chosen.push_back(&s.persons[static_cast<std::size_t>(i)]);
        if (chosen.empty()) {
            exportStatus(s,
                         "Er is geen persoon gekozen: kies personen in de lijst (spatie) of kies \"Alle personen\".");
            return;
        }
    } else {
        for (const BirthEntry& e : s.persons) chosen.push_back(&e);
    }
    const bool csv = s.checked(export_dialog::csvFormat);
    formatChosen(s, csv);
    const String typed = getTextProperty(s.control(export_dialog::fileField)).trimmed();
    if (typed.length() == 0) {
        exportStatus(s, "Vul bij \"Bestand\" de naam van het bestand in, bijvoorbeeld ~/personen.aaf.");
        return;
    }
    std::string path = cp437ToUtf8(typed.view());
    if (path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        path = std::string(home ? home : "") + path.substr(1);
    }
    std::error_code ignored;
    path = std::filesystem::absolute(path, ignored).string();
    std::string bytes = csv ? "\xEF\xBB\xBF" + csvHeader() : std::string();
    std::vector<std::string> notes;
    const Atlas& atlas = builtinAtlas();
    for (const BirthEntry* e : chosen) {
        if (csv) {
            bytes += csvRow(*e);
            continue;
        }
        std::vector<std::string> own;
        bytes += formatAafRecord(*e, &atlas, &own) + "\r\n";
        for (const std::string& n : own) notes.push_back(cp437ToUtf8(e->name.view()) + ": " + n);
    }
    if (std::filesystem::exists(path, ignored) && path != s.replaceConfirmed) {
        const std::string question =
            "Het bestand " + path + " bestaat al. Vervangen door de " + std::to_string(chosen.size()) + " personen?";
        if (!confirmAction(s.descriptor, String("Exporteren"), shown(question), String("Vervangen"))) return;
    }
    if (const int error = writeExchangeFile(path, bytes); error != 0) {
        exportStatus(s, "");
        showUserMessage("Exporteren mislukt",
                        utf8ToCp437("Het bestand " + path + " kon niet worden geschreven: ") + systemErrorText(error) +
                            utf8ToCp437(". Kies een map waarin u mag schrijven en waar ruimte is, en kies opnieuw "
                                        "\"Exporteren\". Een bestand dat er al stond, is niet veranderd."));
        return;
    }
    std::string done = std::to_string(chosen.size()) + (chosen.size() == 1 ? " persoon is" : " personen zijn") +
                       " geschreven naar " + path + (csv ? " (CSV, UTF-8)." : " (AAF, UTF-8).");
    for (const std::string& n : notes) done += " " + n + ".";
    showOutcome(s.descriptor, "Exporteren", utf8ToCp437(done));
    closeWindow(s.descriptor, 1);
}

// "Bladeren...": the system's save dialog chooses the file.
void browse(ExportSession& s) {
    const WindowDescriptor field = s.control(export_dialog::fileField);
    const String chosen = fileSaveDialog("Exporteren naar", getTextProperty(field));
    if (chosen.isAbsent() || chosen.length() == 0) return;
    s.replaceConfirmed = cp437ToUtf8(chosen.view());
    setTextProperty(field, chosen);
    formatChosen(s, s.checked(export_dialog::csvFormat));
}

// The format chosen, or a choice in the list (which means the chosen persons).
void exportControlChanged(ExportSession& s, int id, int notification) {
    if ((id == export_dialog::aafFormat || id == export_dialog::csvFormat) && notification == BN_CLICKED)
        formatChosen(s, s.checked(export_dialog::csvFormat));
    if (id == export_dialog::personList && notification == LN_SELECT &&
        selectedItem(s.control(export_dialog::personList), -1) >= 0) {
        s.check(export_dialog::chosenPersons, true);
        s.check(export_dialog::allPersons, false);
    }
}

}  // namespace

WindowDescriptor importDialog() { return runningWindow(import_dialog::templateId); }
WindowDescriptor exportDialog() { return runningWindow(export_dialog::templateId); }
WindowDescriptor exchangeOutcomeBox() { return runningWindow(exchange_outcome::templateId); }

void importCharts(bool useAtlas) {
    const String chosenFile = fileOpenDialog("AAF-bestand importeren", String("*.aaf"));
    if (chosenFile.isAbsent() || chosenFile.length() == 0) return;
    const std::string path = cp437ToUtf8(chosenFile.view());
    int error = 0;
    const std::optional<std::string> bytes = readPlainFile(path, &error);
    if (!bytes) {
        showUserMessage("Importeren", utf8ToCp437("Het bestand " + path + " kon niet worden gelezen: ") +
                                          systemErrorText(error) + utf8ToCp437(". Kies een ander bestand."));
        return;
    }
    ImportSession session;
    session.fileName = fileNameOf(path);
    const DecodedText text = decodeExchangeText(*bytes);
    session.encoding = text.encoding;
    ImportSources sources;
    sources.storedPlace = storedPlaceOf;
    sources.personStored = [](const String& key) {
        ChartRecord found;
        return findBirthEntry(key, found);
    };
    if (useAtlas) sources.atlas = &builtinAtlas();
    session.candidates = prepareImport(parseAaf(text.utf8), sources);
    if (session.candidates.empty()) {
        showUserMessage("Importeren",
                        utf8ToCp437("In " + path +
                                    " staan geen AAF-records (regels die met #A93: beginnen). Kies een AAF-bestand, "
                                    "zoals andere astrologieprogramma's en horoscoopverzamelingen ze schrijven."));
        return;
    }
    session.chosen.assign(session.candidates.size(), false);

    useExchangeTemplates();
    prepareWindow(session.descriptor, import_dialog::templateId, "Dialog", session.handlers);
    if (!loadWindow(session.descriptor, mainWindow())) return;
    const WindowDescriptor list = session.control(import_dialog::recordList);
    for (const ImportCandidate& c : session.candidates) insertItem(list, recordRow(c), listEnd);
    for (std::size_t i = 0; i < session.candidates.size(); ++i) {
        session.chosen[i] = session.candidates[i].chosenAtFirst();
        if (session.chosen[i]) selectItem(list, static_cast<int>(i), true);
    }
    showHeadline(session);
    showNotes(session, 0);
    focusWindow(list);
    runModal(session.descriptor);
    if (windowExists(session.descriptor.window)) destroyWindow(session.descriptor);
}

void exportCharts() {
    const std::optional<std::vector<String>> lines = readDataLines(birthFilePath());
    ExportSession session;
    if (lines)
        for (const String& line : *lines)
            if (lineName(line).trimmed().length() > 0) session.persons.push_back(parseBirthLine(line));
    if (session.persons.empty()) {
        showUserMessage("Exporteren",
                        "Er staan nog geen personen in velto.bse: voer eerst personen in met "
                        "\"Persoon\" (Save), of haal ze binnen met \"Importeren\".");
        return;
    }
    useExchangeTemplates();
    prepareWindow(session.descriptor, export_dialog::templateId, "Dialog", session.handlers);
    if (!loadWindow(session.descriptor, mainWindow())) return;
    const WindowDescriptor list = session.control(export_dialog::personList);
    for (const BirthEntry& e : session.persons)
        insertItem(list, String(e.name.str() + "  (" + dateAndTime(e) + ", " + e.place.str() + ")"), listEnd);
    setTextProperty(session.control(export_dialog::allPersons),
                    String("Alle personen (" + std::to_string(session.persons.size()) + ")"));
    session.check(export_dialog::allPersons, true);
    session.check(export_dialog::aafFormat, true);
    const char* home = std::getenv("HOME");
    setTextProperty(session.control(export_dialog::fileField),
                    shown(std::string(home ? home : ".") + "/velmaroon-personen.aaf"));
    exportStatus(session,
                 "Kies alle personen of een paar in de lijst (spatie), het formaat en de naam van het bestand.");
    focusWindow(session.control(export_dialog::allPersons));
    runModal(session.descriptor);
    if (windowExists(session.descriptor.window)) destroyWindow(session.descriptor);
}

}  // namespace velmaroon
