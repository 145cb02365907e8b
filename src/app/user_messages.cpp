#include "app/user_messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "data/data_folder.h"
#include "base/codepage.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

namespace {

bool personFile(const char* fileName) { return std::string(fileName) == birthFileName; }

// The data folder as the user knows it, in the dialogs' code page.
std::string folderName() {
    std::error_code error;
    const std::filesystem::path folder =
        dataFolder().empty() ? std::filesystem::current_path(error) : std::filesystem::path(dataFolder());
    return utf8ToCp437(std::filesystem::absolute(folder, error).string());
}

std::string writeFailure(int errorNumber, const char* fileName) {
    const std::string file = fileName;
    const std::string what = personFile(fileName) ? "De persoon is niet opgeslagen" : "De plaats is niet opgeslagen";
    const std::string again = " en kies opnieuw \"Save\". " + what + ", " + file + " is niet veranderd.";
    switch (errorNumber) {
    case EACCES:
    case EROFS:
    case EPERM:
        return file + " kon niet worden opgeslagen: de map " + folderName() +
               " is niet beschrijfbaar. Maak de map beschrijfbaar" + again;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return file + " kon niet worden opgeslagen: de schijf is vol. Maak ruimte vrij" + again;
    case ENOENT:
    case ENOTDIR:
        return file + " kon niet worden opgeslagen: de map " + folderName() +
               " bestaat niet of is geen map. Maak de map aan" + again;
    default:
        return file + " kon niet worden opgeslagen: het systeem meldt een schrijffout (" +
               utf8ToCp437(std::strerror(errorNumber)) + "). Controleer de schijf" + again;
    }
}

}  // namespace

std::string saveFailureText(const SaveResult& result, const char* fileName) {
    const bool person = personFile(fileName);
    switch (result.problem) {
    case EntryProblem::None: break;
    case EntryProblem::NameMissing:
        return "Er is geen naam ingevuld; een naam heeft minstens 2 tekens. Vul de naam in.";
    case EntryProblem::PlaceMissing:
        return "Er is geen geboorteplaats ingevuld; een plaats heeft minstens 2 tekens. Vul de plaats in.";
    case EntryProblem::DateMissing:
        return "Er is geen geboortedatum ingevuld. Vul de datum in (bijvoorbeeld 5-3-1950) of kies \"Datum\".";
    case EntryProblem::TimeMissing:
        return "Er is geen geboortetijd ingevuld. Vul de tijd in (bijvoorbeeld 14:30) of kies \"Tijd\".";
    case EntryProblem::ZoneMissing:
        return person ? "De tijdzone van de geboorteplaats ontbreekt. Kies \"Lokatie\" en vul de tijdzone in."
                      : "De tijdzone ontbreekt of ligt buiten -24:59 tot 24:59. Vul de tijdzone in.";
    case EntryProblem::CoordinatesMissing:
        return person ? "De lengte of de breedte van de geboorteplaats ontbreekt. Kies \"Lokatie\" en vul ze in."
                      : "De lengte of de breedte ontbreekt. Vul beide in.";
    case EntryProblem::BadCharacterInName:
        return "De naam bevat een \"*\". Dat teken scheidt de gegevens in " + std::string(fileName) +
               " en kan niet in een naam staan. Haal het weg en kies opnieuw \"Save\".";
    case EntryProblem::BadCharacterInPlace:
        return "De plaatsnaam bevat een \"*\". Dat teken scheidt de gegevens in " + std::string(fileName) +
               " en kan niet in een plaatsnaam staan. Haal het weg en kies opnieuw \"Save\".";
    case EntryProblem::LineTooLong: {
        const int over = result.lineLength - longestStoredLine;
        const std::string length = std::to_string(result.lineLength), limit = std::to_string(longestStoredLine);
        if (person)
            return "Naam en plaats zijn samen te lang voor velto.bse: de regel zou " + length +
                   " tekens krijgen, er passen er " + limit + ". Maak de naam of de plaats " + std::to_string(over) +
                   " tekens korter en kies opnieuw \"Save\".";
        return "De plaatsnaam is te lang voor velto.loc: de regel zou " + length + " tekens krijgen, er passen er " +
               limit + ". Maak de plaatsnaam " + std::to_string(over) + " tekens korter en kies opnieuw \"Save\".";
    }
    }
    if (result.errorNumber != 0) return writeFailure(result.errorNumber, fileName);
    return {};
}

void reportSaveFailure(const SaveResult& result, const char* fileName) {
    const std::string text = saveFailureText(result, fileName);
    if (text.empty()) return;
    const bool incomplete =
        result.problem == EntryProblem::NameMissing || result.problem == EntryProblem::PlaceMissing ||
        result.problem == EntryProblem::DateMissing || result.problem == EntryProblem::TimeMissing ||
        result.problem == EntryProblem::ZoneMissing || result.problem == EntryProblem::CoordinatesMissing;
    showUserMessage(incomplete ? "Gegevens onvolledig" : "Opslaan mislukt", text);
}

std::string editorMissingText(const String& editorProgram, const std::string& path) {
    const std::string editor = editorProgram.trimmed().length() > 0 ? editorProgram.str() : std::string("(geen)");
    return "Het bestand " + utf8ToCp437(path) + " kon niet worden geopend: de editor \"" + editor +
           "\" uit de opties is niet gevonden of kon niet starten, en het bureaublad heeft er ook geen "
           "programma voor. Kies in het menu \"Options\" bij \"Editor\" een teksteditor (bijvoorbeeld "
           "/usr/bin/gedit of /usr/bin/mousepad, of zoek er een met \"Zoeken\") en probeer het opnieuw.";
}

std::string settingsSaveFailureText(int errorNumber) {
    std::string reason, remedy;
    switch (errorNumber) {
    case EACCES:
    case EROFS:
    case EPERM:
        reason = "de map " + folderName() + " is niet beschrijfbaar";
        remedy = "Maak de map beschrijfbaar";
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        reason = "de schijf is vol";
        remedy = "Maak ruimte vrij op de schijf";
        break;
    case ENOENT:
    case ENOTDIR:
        reason = "de map " + folderName() + " bestaat niet meer of is geen map";
        remedy = "Maak de map weer aan";
        break;
    case EISDIR:
        reason = "velto.ini in de map " + folderName() + " is geen gewoon bestand (maar bijvoorbeeld een map)";
        remedy = "Geef het een andere naam of verwijder het";
        break;
    default:
        reason = "het systeem meldt een schrijffout (" + utf8ToCp437(std::strerror(errorNumber)) + ")";
        remedy = "Controleer de schijf";
        break;
    }
    return "De instellingen konden niet worden opgeslagen in velto.ini: " + reason +
           ". De opties, de kaart en de plaats en grootte van het venster uit deze sessie gaan verloren; "
           "bij de volgende start gelden de instellingen van de vorige keer. " +
           remedy + " voordat u het programma opnieuw start.";
}

void showUserMessage(const char* title, const std::string& text) {
    if (Platform* p = currentPlatform()) p->errorBox(title, text);
    else std::fprintf(stderr, "%s:\n%s\n", title, text.c_str());
}

}  // namespace velmaroon
