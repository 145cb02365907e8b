#include "data/place_file.h"

#include <string>

#include "data/data_folder.h"
#include "data/data_lines.h"
#include "data/line_index.h"

namespace velmaroon {

namespace {

// The text with its first character in upper case, the rest as it is.
String firstUpper(const String& text) {
    if (text.length() == 0) return text;
    return text.left(1).upper() + text.mid(1, text.length() - 1);
}

void setDefaultCoordinates(ChartRecord& chart) {
    chart.latitude = defaultLatitude;
    chart.longitude = defaultLongitude;
    chart.zoneOffset = defaultZoneOffset;
}

// A place question the user cancelled: the chart's place as it was asked.
void restorePlace(ChartRecord& chart, const ChartRecord& before) {
    chart.place = before.place;
    chart.latitude = before.latitude;
    chart.longitude = before.longitude;
    chart.zoneOffset = before.zoneOffset;
}

// After the place dialog: a place confirmed with "OK" is remembered with its
// coordinates; after "Save" nothing is remembered, the file has the place now.
void rememberAnswer(PlaceQuestion question) {
    PlaceMemory& memory = question.memory;
    if (memory.placeConfirmed == 0) {
        memory.lastAskedPlace = String("*");
        return;
    }
    memory.lastAskedLatitude = question.chart.latitude;
    memory.lastAskedLongitude = question.chart.longitude;
    memory.lastAskedZoneOffset = question.chart.zoneOffset;
}

}  // namespace

std::string placeFilePath() { return dataFilePath(placeFileName); }

String formatPlaceLine(const PlaceEntry& e) {
    std::string line(e.place.view());
    line += '*' + std::to_string(e.latitude) + ',' + std::to_string(e.longitude);
    line += '*' + std::to_string(e.zoneOffset);
    return String(std::move(line));
}

PlaceEntry parsePlaceLine(const String& line) {
    PlaceEntry e;
    const int nameEnd = nextSeparator(line, '*', 0);
    e.place = lineName(line);
    e.latitude = pieceNumber(line, nameEnd + 1, 6);
    const int longitudeStart = nextSeparator(line, ',', nameEnd + 1);
    e.longitude = pieceNumber(line, longitudeStart + 1, 6);
    const int zoneStart = nextSeparator(line, '*', longitudeStart + 1);
    e.zoneOffset = pieceNumber(line, zoneStart + 1, 6);
    return e;
}

bool completePlace(PlaceQuestion question, PlacePrompt& prompt) {
    ChartRecord& chart = question.chart;
    PlaceMemory& memory = question.memory;
    if (isCoordinateSet(chart.latitude) && isCoordinateSet(chart.longitude)) return true;
    const String typed = chart.place.trimmed();
    const String key = typed.lower();
    if (key == memory.lastAskedPlace) {
        // Asked already: the coordinates the user confirmed come back, so a chart
        // whose place was typed again is not left without them.
        if (isCoordinateSet(memory.lastAskedLatitude) && isCoordinateSet(memory.lastAskedLongitude)) {
            chart.latitude = memory.lastAskedLatitude;
            chart.longitude = memory.lastAskedLongitude;
            chart.zoneOffset = memory.lastAskedZoneOffset;
            prompt.storedPlaceTaken(question);  // the chart's date may be another
        }
        return true;
    }
    const IndexedLine found = findIndexedLine(placeFilePath(), key);
    if (!found.fileRead) return true;
    if (!found.line.isAbsent()) {
        const PlaceEntry e = parsePlaceLine(found.line);
        chart.place = e.place;
        chart.latitude = e.latitude;
        chart.longitude = e.longitude;
        chart.zoneOffset = e.zoneOffset;
        prompt.storedPlaceTaken(question);
        return true;
    }
    const ChartRecord before = chart;
    const String askedBefore = memory.lastAskedPlace;
    setDefaultCoordinates(chart);
    // The place keeps the user's spelling ("Den Haag", "'s-Hertogenbosch"), so
    // that a place saved from the dialog is stored as it was typed.
    chart.place = firstUpper(typed);
    memory.lastAskedPlace = key;
    prompt.lookUpNewPlace(question, chart.place, DialogOwner::MainWindow);
    if (!prompt.showPlaceDialog(question, chart.place, DialogOwner::MainWindow)) {
        // Cancelled: the default coordinates (or the atlas's) were nobody's answer.
        restorePlace(chart, before);
        memory.lastAskedPlace = askedBefore;
        return false;
    }
    rememberAnswer(question);
    return true;
}

std::optional<PlaceEntry> storedPlace(const String& key) {
    const IndexedLine found = findIndexedLine(placeFilePath(), key);
    if (found.line.isAbsent()) return std::nullopt;
    return parsePlaceLine(found.line);
}

bool askPlace(PlaceQuestion question, const String& placeText, PlacePrompt& prompt) {
    ChartRecord& chart = question.chart;
    PlaceMemory& memory = question.memory;
    const ChartRecord before = chart;
    const String askedBefore = memory.lastAskedPlace;
    // Blanks around the name would be stored with it and the place would not be
    // found again by name.
    String text = placeText.trimmed();
    if (text.length() == 0) text = String("?");
    chart.place = firstUpper(text);
    if (!isCoordinateSet(chart.latitude) || !isCoordinateSet(chart.longitude)) {
        // A stored place shows its own coordinates and zone, spelled as stored; a
        // new one the defaults.
        if (const std::optional<PlaceEntry> stored = storedPlace(text.lower())) {
            chart.place = stored->place;
            chart.latitude = stored->latitude;
            chart.longitude = stored->longitude;
            chart.zoneOffset = stored->zoneOffset;
            prompt.storedPlaceTaken(question);
        } else {
            setDefaultCoordinates(chart);
            prompt.lookUpNewPlace(question, chart.place, DialogOwner::AskingDialog);
        }
    }
    memory.lastAskedPlace = chart.place.lower();
    if (!prompt.showPlaceDialog(question, chart.place, DialogOwner::AskingDialog)) {
        restorePlace(chart, before);
        memory.lastAskedPlace = askedBefore;
        return false;
    }
    rememberAnswer(question);
    return completePlace(question, prompt);
}

std::optional<std::vector<String>> listPlaceNames() { return readLineNames(placeFilePath()); }

void pickPlace(PlaceQuestion question, PlacePrompt& prompt) {
    const std::optional<std::vector<String>> names = listPlaceNames();
    if (!names) return;
    const String chosen = prompt.pickFromList(*names, DialogOwner::AskingDialog);
    if (chosen.isAbsent()) return;
    question.chart.place = chosen;
    question.chart.longitude = notSet;
    question.chart.zoneOffset = 0;
    completePlace(question, prompt);
}

namespace {

PlaceEntry placeEntryOf(const ChartRecord& chart) {
    PlaceEntry e;
    e.place = chart.place;
    e.latitude = chart.latitude;
    e.longitude = chart.longitude;
    e.zoneOffset = chart.zoneOffset;
    return e;
}

}  // namespace

EntryProblem placeEntryProblem(const ChartRecord& chart) {
    if (!isCoordinateSet(chart.longitude) || !isCoordinateSet(chart.latitude)) return EntryProblem::CoordinatesMissing;
    if (!isZoneSet(chart.zoneOffset)) return EntryProblem::ZoneMissing;
    if (!storableField(chart.place)) return EntryProblem::BadCharacterInPlace;
    if (formatPlaceLine(placeEntryOf(chart)).length() > longestStoredLine) return EntryProblem::LineTooLong;
    return EntryProblem::None;
}

SaveResult appendPlaceEntry(PlaceQuestion question) {
    const ChartRecord& chart = question.chart;
    SaveResult result;
    const String line = formatPlaceLine(placeEntryOf(chart));
    result.problem = placeEntryProblem(chart);
    if (result.problem == EntryProblem::LineTooLong) result.lineLength = line.length();
    if (result.problem != EntryProblem::None) return result;
    question.memory.placeConfirmed = 0;
    result.errorNumber = appendDataLine(placeFilePath(), line.view());
    return result;
}

}  // namespace velmaroon
