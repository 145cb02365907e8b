#include "platform/help_pages.h"

namespace velmaroon {

namespace {

// One page per help panel of the help table; the texts explain the windows and
// commands to the user.
constexpr HelpPage pages[] = {
    {5000, "Het hoofdvenster",
     "<p>Velmaroon berekent een geboortehoroscoop en toont die in het hoofdvenster. Links staat een rij knoppen "
     "met plaatjes, rechts de tekening of tabel van de gekozen weergave.</p>"
     "<p>Begin met de knop of het menu-item <b>Persoon</b> en vul naam, plaats, datum en tijd in. Daarna kunt u "
     "kiezen tussen de tekst, het wiel, de aspecten, de midpunten, de harmonischen, de relatiehoroscoop en de "
     "tijdlijst. Met <b>Print</b> drukt u de weergave af.</p>"
     "<p>Druk op F1 in elk venster voor hulp bij dat venster of bij het veld waarin u staat.</p>"},
    {5002, "Het menu Velmaroon",
     "<p>Dit menu bevat de gewone opdrachten: <b>Persoon</b> (gegevens invoeren), <b>Text</b> en <b>Wiel</b> "
     "(weergave kiezen), <b>Print</b>, <b>Legende</b> (de betekenis van de symbolen), <b>Options</b> "
     "(instellingen), <b>Edit</b> (de bestanden met namen en plaatsen bewerken), <b>Info</b> en <b>Exit</b>.</p>"},
    {5003, "Persoon invoeren",
     "<p>Hier voert u de geboortegegevens van een persoon in: naam, geboorteplaats, datum, plaatselijke tijd en "
     "geslacht. Alles wat u typt geldt meteen.</p>"
     "<p>Typt u een naam die al is opgeslagen, dan worden alle gegevens van die persoon ingevuld en is "
     "<b>Save</b> niet nodig. Met <b>Naam</b> en <b>Plaats</b> kiest u uit een lijst, met <b>Datum</b> en "
     "<b>Tijd</b> stelt u datum en tijd in met pijltjes. <b>Lokatie</b> toont de coördinaten van de plaats.</p>"
     "<p><b>OK</b> sluit het venster; <b>Save</b> slaat de persoon bovendien op. Beide doen niets zolang naam, "
     "plaats, datum of tijd ontbreken.</p>"},
    {5004, "Het menu Aspecten",
     "<p>Dit menu toont de analyse van de horoscoop: <b>Aspecten</b> (de tabel van aspecten met de verdeling over "
     "elementen en kwaliteiten), <b>Midpunten</b> en <b>Harmonischen</b>.</p>"},
    {5005, "Het menu Relaties",
     "<p>Vergelijk twee personen. Met <b>Persoon1</b> en <b>Persoon2</b> voert u de twee personen in. "
     "<b>Composiet</b> en <b>Relatie</b> kiezen welke gezamenlijke horoscoop wordt berekend; het vinkje toont "
     "de keuze, die bij de instellingen wordt bewaard.</p>"},
    {5006, "Het menu Solars",
     "<p>Technieken in de tijd: de zonnerevolutie (<b>Zon</b>), de maanrevolutie (<b>Maan</b>) en de "
     "progressies (<b>Progressed</b>). Eerst vraagt het programma vanaf welke datum en voor welke plaats.</p>"},
    {5007, "Persoon",
     "<p>Opent het venster <b>Persoon Invoeren</b> met de laatst ingevoerde persoon. Na het sluiten wordt de "
     "horoscoop berekend en als tekst getoond; de titel van het hoofdvenster noemt de naam.</p>"},
    {5008, "Options",
     "<p>Hier stelt u de berekening en de weergave in: het huizensysteem, de dierenriem (tropisch of "
     "siderisch), de methode van de zonneboogdirecties (die ook het MC en de huizen van de progressies verschuift), de "
     "hypothetische planeten, de aspecten in het wiel, precessie van de revoluties, de huizen van de "
     "progressies (<b>Prog. huizen van moment</b>: die van het geprogresseerde moment zelf), de kleuren en het programma waarmee de bestanden worden bewerkt.</p>"
     "<p><b>Aspecten</b> opent de orben, <b>Kaart</b> de definitie van de landkaart. Elke wijziging geldt "
     "meteen; <b>OK</b> sluit het venster en berekent de horoscoop opnieuw.</p>"},
    {5009, "Kiezen uit een lijst",
     "<p>De lijst toont de opgeslagen namen of plaatsen in alfabetische volgorde. Dubbelklik op een regel, of "
     "kies hem met de pijltjes en druk op Enter of <b>OK</b>. <b>Annuleren</b> of Escape sluit de lijst zonder "
     "keuze.</p>"},
    {5010, "Datum",
     "<p>Typ de dag en het jaar, of gebruik de pijltjes ernaast: het bovenste pijltje telt op, het onderste af. "
     "De dag blijft binnen de maand. Kies de maand uit de lijst. <b>OK</b> sluit het venster.</p>"
     "<p>Vóór progressies, revoluties en de tijdlijst vraagt hetzelfde soort venster vanaf welke datum en voor "
     "welke plaats u ze wilt zien.</p>"},
    {5011, "Tijd",
     "<p>Stel de plaatselijke kloktijd in: uren (0 tot 23; <b>Am</b> en <b>Pm</b> kiezen de helft van de dag) en "
     "minuten, getypt of met de pijltjes. "
     "Het bovenste pijltje telt op, het onderste af. <b>OK</b> sluit het venster.</p>"},
    {5012, "Plaats lokatie",
     "<p>De coördinaten van de geboorteplaats: lengte (West of Oost), breedte (Noord of Zuid) en het "
     "tijdzoneverschil met Greenwich. Typ graden en minuten, bijvoorbeeld <i>4 30</i>.</p>"
     "<p><b>GMT</b> leidt de tijdzone af uit de lengte, <b>Lokatie</b> laat u de plaats op de kaart aanwijzen. "
     "<b>OK</b> gebruikt de gegevens voor deze horoscoop; <b>Save</b> bewaart de plaats bovendien.</p>"},
    {5013, "De landkaart",
     "<p>Beweeg de muis over de kaart: de titel toont lengte en breedte onder de muis. Klik om die "
     "coördinaten over te nemen; het venster sluit dan.</p>"},
    {5014, "Text",
     "<p>Toont de horoscoop als tekst: de posities van planeten en punten, de huizen, de aspecten en de "
     "midpunten.</p>"},
    {5015, "Wiel",
     "<p>Tekent de horoscoop als wiel met de tekens van de dierenriem, de huizen, de planeten en de aspecten.</p>"},
    {5016, "Print",
     "<p>Drukt de weergave van het hoofdvenster af op één bladzijde. U kiest de printer, of een PDF-bestand.</p>"},
    {5017, "Afdrukken",
     "<p>Kies de printer en of in kleur wordt afgedrukt. De laatste keuze, <b>PDF-bestand</b>, schrijft de "
     "bladzijde naar een bestand dat u aanwijst.</p>"},
    {5018, "Legende",
     "<p>Toont de betekenis van alle symbolen van planeten, punten, tekens en aspecten.</p>"},
    {5019, "Harmonische",
     "<p>Typ een geheel getal of stel het in met de pijltjes: het bovenste pijltje telt op, het onderste af. "
     "<b>OK</b> neemt het getal over. Bij de harmonischen is het de eerste harmonische die getoond wordt; "
     "bij de orben van de aspecten een orb in honderdsten van een graad (750 is 7 graden 30 minuten).</p>"},
    {5020, "Orben van de aspecten",
     "<p>Elk veld bevat de orb van een soort aspect in honderdsten van een graad (750 is 7,5 graden), tussen "
     "100 en 1000. De knoppen openen een klein venster met pijltjes voor dezelfde waarde.</p>"},
    {5021, "Kaart definitie",
     "<p>Kies het bitmapbestand van de landkaart (<b>Zoeken</b> of de lijst) en typ de lengte van de linker- en "
     "rechterrand en de breedte van de boven- en onderrand in boogminuten; west en noord zijn positief. "
     "Een sterretje (*) is de ingebouwde kaart. <b>Test</b> toont de kaart, <b>OK</b> bewaart alles.</p>"},
    {5022, "Options",
     "<p>Opent het venster met de instellingen. Na het sluiten wordt de horoscoop met de nieuwe instellingen "
     "opnieuw berekend.</p>"},
    {5023, "Edit",
     "<p><b>Namen</b> en <b>Plaatsen</b> openen het bestand met de opgeslagen personen of plaatsen in het "
     "bewerkingsprogramma dat bij de instellingen is gekozen.</p>"},
    {5025, "Exit",
     "<p>Beëindigt het programma. De instellingen en de plaats van het venster worden bewaard.</p>"},
    {5026, "Aspecten",
     "<p>Toont de tabel van de aspecten tussen de planeten, met de verdeling over elementen en kwaliteiten en de "
     "Interne Communicatie Index.</p>"},
    {5027, "Midpunten",
     "<p>Toont de gesorteerde lijst van de midpunten van alle paren planeten en punten.</p>"},
    {5028, "Harmonischen",
     "<p>Vraagt het nummer van de harmonische en toont de harmonische posities van de horoscoop.</p>"},
    {5029, "Persoon1 en Persoon2",
     "<p>Voer de eerste en de tweede persoon van een relatie in. De horoscoop in het hoofdvenster blijft "
     "dezelfde.</p>"},
    {5030, "Composiet en Relatie",
     "<p>Berekent de gezamenlijke horoscoop van de twee personen: de composiet (midpunten van beide horoscopen) "
     "of de relatiehoroscoop, en toont de aspecten tussen hun horoscopen.</p>"},
    {5031, "Zon",
     "<p>Berekent de zonnerevolutie: het moment waarop de zon terugkeert op haar plaats bij de geboorte. De knop "
     "met de klok toont de tijdlijst met progressies, directies en revoluties samen.</p>"},
    {5032, "Maan",
     "<p>Berekent de maanrevolutie: het moment waarop de maan terugkeert op haar plaats bij de geboorte.</p>"},
    {5033, "Progressed",
     "<p>Berekent de secundaire progressies vanaf de gevraagde datum: één dag na de geboorte staat voor één "
     "levensjaar.</p>"
     "<p>De planeten staan zoals op die dag. Het MC is het MC van de geboorte, verschoven met de boog van de "
     "zonneboogmethode uit de instellingen (de werkelijke zonneboog, een graad per jaar of Naibod); de "
     "ascendant, de huizen, het oostpunt en de vertex volgen uit dat MC op de breedte van de geboorteplaats, in "
     "het gekozen huizensysteem. Wie de huizen van het geprogresseerde moment zelf wil zien (ze draaien elk "
     "levensjaar eenmaal de dierenriem rond), zet bij de instellingen <b>Prog. huizen van moment</b> aan.</p>"},
    {5034, "Toetsen",
     "<p>Alles in Velmaroon kan ook met het toetsenbord.</p>"
     "<table cellpadding=\"3\">"
     "<tr><td><b>Ctrl+N</b></td><td>Persoon: een persoon invoeren</td></tr>"
     "<tr><td><b>Ctrl+1</b></td><td>Text: de horoscoop als tekst</td></tr>"
     "<tr><td><b>Ctrl+2</b></td><td>Wiel</td></tr>"
     "<tr><td><b>Ctrl+3</b></td><td>Aspecten</td></tr>"
     "<tr><td><b>Ctrl+4</b></td><td>Midpunten</td></tr>"
     "<tr><td><b>Ctrl+5</b></td><td>Harmonischen</td></tr>"
     "<tr><td><b>Ctrl+6</b></td><td>Relaties: de twee personen en hun aspecten</td></tr>"
     "<tr><td><b>Ctrl+7</b></td><td>Timing: de tijdlijst</td></tr>"
     "<tr><td><b>Ctrl+L</b></td><td>Legende</td></tr>"
     "<tr><td><b>Ctrl+P</b></td><td>Print</td></tr>"
     "<tr><td><b>Ctrl+O</b></td><td>Options</td></tr>"
     "<tr><td><b>Ctrl+Q</b></td><td>Exit: het programma beëindigen</td></tr>"
     "<tr><td><b>F1</b></td><td>Hulp bij het venster of het veld waarin u staat</td></tr>"
     "<tr><td><b>F10</b></td><td>Naar de menubalk; de pijltjes lopen door de menu's</td></tr>"
     "<tr><td><b>Alt</b> + letter</td><td>Opent het menu met de onderstreepte letter; in een geopend menu "
     "kiest de onderstreepte letter het item</td></tr>"
     "<tr><td><b>Tab</b>, <b>Shift+Tab</b></td><td>Naar het volgende of vorige veld of knop, ook langs de "
     "knoppen links in het hoofdvenster</td></tr>"
     "<tr><td><b>Spatie</b></td><td>Drukt de knop in waarop de focus staat</td></tr>"
     "<tr><td><b>Enter</b></td><td>Drukt de standaardknop van een venster in (meestal <b>OK</b>)</td></tr>"
     "<tr><td><b>Escape</b></td><td>Annuleert een venster: alles blijft zoals het was voordat het venster "
     "openging</td></tr>"
     "</table>"},
};

constexpr const char* contents =
    "<p>Velmaroon berekent horoscopen en toont ze op het scherm en op papier.</p>"
    "<ul>"
    "<li><a href=\"panel:5000\">Het hoofdvenster</a></li>"
    "<li><a href=\"panel:5003\">Persoon invoeren</a>: "
    "<a href=\"panel:5010\">datum</a>, <a href=\"panel:5011\">tijd</a>, <a href=\"panel:5012\">plaats</a>, "
    "<a href=\"panel:5013\">landkaart</a></li>"
    "<li>Weergaven: <a href=\"panel:5014\">tekst</a>, <a href=\"panel:5015\">wiel</a>, "
    "<a href=\"panel:5026\">aspecten</a>, <a href=\"panel:5027\">midpunten</a>, "
    "<a href=\"panel:5028\">harmonischen</a>, <a href=\"panel:5018\">legende</a></li>"
    "<li><a href=\"panel:5005\">Relaties</a> en <a href=\"panel:5006\">revoluties en progressies</a></li>"
    "<li><a href=\"panel:5008\">Instellingen</a>, <a href=\"panel:5020\">orben</a>, "
    "<a href=\"panel:5021\">kaart definitie</a></li>"
    "<li><a href=\"panel:5016\">Afdrukken</a></li>"
    "<li><a href=\"panel:5034\">Toetsen</a></li>"
    "</ul>";

constexpr const char* onHelp =
    "<p>Druk in elk venster op <b>F1</b>: dit venster toont dan de hulp bij het veld of de knop waarin u staat, "
    "of anders bij het venster zelf.</p>"
    "<p>Onderstreepte woorden zijn verwijzingen: klik erop om naar dat onderwerp te gaan. Onderaan elke "
    "bladzijde staan de <b>Inhoud</b> en de <b>Index</b>, de alfabetische lijst van alle onderwerpen. In het "
    "menu <b>Help</b> van het hoofdvenster vindt u dezelfde Index (<b>Help Index</b>), de Inhoud "
    "(<b>Algemene Help</b>) en deze bladzijde (<b>Help Gebruiken</b>).</p>"
    "<p>Sluit het hulpvenster als u het niet meer nodig hebt; het programma werkt intussen gewoon door.</p>";

}  // namespace

std::span<const HelpPage> helpPages() { return pages; }

const HelpPage* helpPage(int panel) {
    for (const HelpPage& p : pages)
        if (p.panel == panel) return &p;
    return nullptr;
}

const char* helpContentsBody() { return contents; }
const char* helpOnHelpBody() { return onHelp; }

}  // namespace velmaroon
