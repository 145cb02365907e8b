#include "app/user_messages.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "data/data_folder.h"
#include "data/settings.h"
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

// What a name in the data folder is when it is no plain file: "een map", "een
// pipe (FIFO)"; empty for a plain file or nothing at all.
std::string kindOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "een map";
    if (S_ISFIFO(info.st_mode)) return "een pipe (FIFO)";
    if (S_ISSOCK(info.st_mode)) return "een socket";
    return "een apparaat";
}

// For a name that is a symbolic link whose file cannot be reached: the text that
// says where it points and what is missing there; empty for anything else.
std::string brokenLinkText(const std::string& path, const std::string& file) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return {};
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return {};
    const std::filesystem::path full =
        target.is_absolute() ? target : std::filesystem::path(path).parent_path() / target;
    const std::filesystem::path folder = full.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return file + " in de map " + folderName() + " is een koppeling naar " + utf8ToCp437(target.string()) +
               ", maar de map " + utf8ToCp437(folder.string()) + " bestaat niet";
    return file + " in de map " + folderName() + " is een koppeling naar " + utf8ToCp437(target.string()) +
           ", dat niet bereikbaar is";
}

std::string writeFailure(int errorNumber, const char* fileName) {
    const std::string file = fileName;
    const std::string what = personFile(fileName) ? "De persoon is niet opgeslagen" : "De plaats is niet opgeslagen";
    const WriteFailureText why = dataFileWriteFailure(errorNumber, fileName);
    return file + " kon niet worden opgeslagen: " + why.reason + ". " + why.remedy + " en kies opnieuw \"Save\". " +
           what + ", " + file + " is niet veranderd.";
}

}  // namespace

std::string oddFilesAtStartText(const String& mapFile) {
    struct File {
        std::string path, name, without;
    };
    std::vector<File> files = {
        {dataFilePath(birthFileName), std::string(birthFileName) + " in de map " + folderName(),
         "personen worden niet gevonden en niet opgeslagen"},
        {dataFilePath(placeFileName), std::string(placeFileName) + " in de map " + folderName(),
         "plaatsen worden niet gevonden en niet opgeslagen"},
        {dataFilePath(settingsFileName), std::string(settingsFileName) + " in de map " + folderName(),
         "de opties van de vorige keer gelden niet en die van deze sessie worden niet bewaard"},
    };
    if (mapFile.length() > 0 && mapFile != String("*"))
        files.push_back({mapFile.str(), "de kaart " + mapFile.str(), "de ingebouwde kaart wordt gebruikt"});
    std::string told;
    for (const File& f : files) {
        const std::string kind = kindOfFile(f.path);
        if (kind.empty()) continue;
        told += (told.empty() ? "" : "\n") + f.name + " is geen gewoon bestand maar " + kind + ": " + f.without + ".";
    }
    if (told.empty()) return {};
    return "Velmaroon leest en schrijft alleen gewone bestanden.\n" + told +
           "\nGeef ze een andere naam of verwijder ze, en start Velmaroon opnieuw.";
}

std::string otherSessionText(bool broughtForward) {
    const std::string where = broughtForward
                                  ? "Het venster daarvan is nu naar voren gehaald."
                                  : "Dat kan een venster op een ander scherm zijn, of een sessie van een andere "
                                    "computer die dezelfde map gebruikt.";
    return "Velmaroon is al geopend met de gegevensmap " + folderName() + ". " + where +
           "\n\nKies \"Stoppen\" en werk in dat venster verder. Kiest u \"Toch openen\", dan werken twee vensters "
           "met dezelfde gegevens: personen en plaatsen worden in beide bewaard, en bij het afsluiten bewaart elk "
           "venster alleen de opties die u daarin hebt veranderd.";
}

std::string systemErrorText(int errorNumber) {
    switch (errorNumber) {
    case EPERM: return "de bewerking is niet toegestaan";
    case ENOENT: return "het bestand of de map bestaat niet";
    case EIO: return "de schijf gaf een lees- of schrijffout";
    case ENXIO:
    case ENODEV: return "het apparaat bestaat niet of is niet aangesloten";
    case EBADF: return "het bestand is niet geopend om te schrijven";
    case EAGAIN: return "het bestand is tijdelijk niet beschikbaar";
    case ENOMEM: return "er is te weinig geheugen";
    case EACCES: return "er is geen toestemming";
    case EBUSY: return "het apparaat of bestand is bezet";
    case EEXIST: return "het bestand bestaat al";
    case EXDEV: return "de bestanden staan op verschillende schijven";
    case ENOTDIR: return "een deel van het pad is geen map";
    case EISDIR: return "het is een map";
    case EINVAL: return "het bestandssysteem staat deze bewerking niet toe";
    case ENFILE:
    case EMFILE: return "er zijn te veel bestanden geopend";
    case ETXTBSY: return "het bestand is in gebruik";
    case EFBIG: return "het bestand wordt te groot";
    case ENOSPC: return "er is geen ruimte meer op het apparaat";
    case ESPIPE: return "het is geen gewoon bestand";
    case EROFS: return "het bestandssysteem is alleen-lezen";
    case EMLINK: return "er zijn te veel koppelingen";
    case ENAMETOOLONG: return "de bestandsnaam is te lang";
    case ENOLCK: return "het bestand kan niet worden vergrendeld";
    case ELOOP:
        return "een symbolische koppeling die in een kring naar zichzelf verwijst (te veel niveaus van koppelingen)";
    case EOVERFLOW: return "het bestand is te groot voor het programma";
    case ENOTCONN:
    case ECONNRESET:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH: return "de verbinding met de netwerkschijf is verbroken";
    case ESTALE: return "het bestand op de netwerkschijf is verdwenen";
    case EDQUOT: return "de schijfruimte die u mag gebruiken is op";
    case EINTR: return "de bewerking werd onderbroken";
    case ECANCELED: return "de bewerking is afgebroken";
    default: return "systeemfout nummer " + std::to_string(errorNumber);
    }
}

WriteFailureText dataFileWriteFailure(int errorNumber, const char* fileName) {
    const std::string file = fileName;
    const std::string path = dataFilePath(fileName);
    if (errorNumber == ENOENT || errorNumber == ENOTDIR) {
        // A link whose file is out of reach, in a data folder that is there.
        if (std::string broken = brokenLinkText(path, file); !broken.empty())
            return {std::move(broken), "Herstel de koppeling of verwijder " + file};
    }
    if (errorNumber == EISDIR || errorNumber == ESPIPE) {
        const std::string kind = kindOfFile(path);
        return {file + " in de map " + folderName() + " is geen gewoon bestand" +
                    (kind.empty() ? std::string() : " maar " + kind),
                "Geef het een andere naam of verwijder het"};
    }
    switch (errorNumber) {
    case EACCES:
    case EROFS:
    case EPERM: return {"de map " + folderName() + " is niet beschrijfbaar", "Maak de map beschrijfbaar"};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {"de schijf is vol", "Maak ruimte vrij"};
    case ENOENT:
    case ENOTDIR: return {"de map " + folderName() + " bestaat niet of is geen map", "Maak de map aan"};
    case ELOOP:
        return {file + " in de map " + folderName() + " is " + systemErrorText(ELOOP),
                "Herstel of verwijder de koppeling"};
    case EBUSY:
        return {"een ander programma verandert het bestand steeds",
                "Sluit het andere programma (of de tweede Velmaroon)"};
    default:
        return {"het systeem meldt een schrijffout (" + systemErrorText(errorNumber) + ")", "Controleer de schijf"};
    }
}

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
        if (const std::string broken = brokenLinkText(dataFilePath(settingsFileName), settingsFileName);
            !broken.empty()) {
            reason = broken;
            remedy = "Herstel de koppeling of verwijder velto.ini";
            break;
        }
        reason = "de map " + folderName() + " bestaat niet meer of is geen map";
        remedy = "Maak de map weer aan";
        break;
    case ELOOP:
        reason = "velto.ini in de map " + folderName() + " is " + systemErrorText(ELOOP);
        remedy = "Herstel of verwijder de koppeling";
        break;
    case EISDIR:
        reason = "velto.ini in de map " + folderName() + " is geen gewoon bestand (maar bijvoorbeeld een map)";
        remedy = "Geef het een andere naam of verwijder het";
        break;
    default:
        reason = "het systeem meldt een schrijffout (" + systemErrorText(errorNumber) + ")";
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
