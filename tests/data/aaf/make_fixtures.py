#!/usr/bin/env python3
"""Writes the AAF files of the exchange tests (run by hand, output committed):
fifty.aaf (50 records, UTF-8, CR LF) and the same three accented records as
accents-utf8.aaf (LF), accents-latin1.aaf (LF) and accents-cp437.aaf (CR LF)."""
import os

here = os.path.dirname(os.path.abspath(__file__))


def jd(day, month, year, hours_ut):
    """Julian day of a Gregorian date (after 1582) at hours of universal time."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5 + hours_ut / 24.0


def b93(day, month, year, h, mi, east_hours, summer, lat, lon, zone_text):
    ut = h + mi / 60.0 - east_hours - summer
    return "#B93:%014.6f,%s,%s,%s,%d" % (jd(day, month, year, ut), lat, lon, zone_text, summer)


records = [
    # The example of the format's definition, with its Julian day.
    ["#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D",
     b93(27, 9, 1970, 11, 4, 1, 0, "49n05", "8e11", "1he00"), "#ZNAM:CET",
     "#COM:Een voorbeeld met een opmerking", "over twee regels"],
    # Local mean time, the zone in minutes and seconds.
    ["#A93:Cezanne,Paul,m,19.1.1839,1:00,Aix-en-Provence,F", "#B93:2392758.526528,43n31,5e27,0e21:48,m",
     "#ZNAM:LMT", "#SRC:1*,Standesamt"],
    # No clock time.
    ["#A93:Jansen,Pieter,m,3.4.1960,*,Utrecht,NL", "#B93:*,52n05,5e07,1he00,0"],
    # No coordinates: the atlas gives them.
    ["#A93:van Dijk,Marieke,f,14.2.1975,08:15,Amsterdam,NL", "#B93:*,*,*,1he00,0"],
    # War time from the atlas: German summer time all winter in Amsterdam 1941, no #B93 at all.
    ["#A93:de Boer,Hendrik,m,12.1.1941,06:30,Amsterdam,NL"],
    # War time stated: British double summer time.
    ["#A93:Smith,Margaret,f,20.6.1944,15:00,London,GB", "#B93:*,51n30,0w07,0hw00,2", "#ZNAM:BDST"],
    # Name and place too long for a line of velto.bse.
    ["#A93:Wolfeschlegelsteinhausenbergerdorff-Vanderheijden,Hubert Blaine Theodorus,m,23.2.1904,14:20,"
     "Sint-Michielsgestel aan de Dommel bij Den Bosch,NL", "#B93:*,51n38,5e21,0he20,0"],
    # Letters code page 437 lacks.
    ["#A93:Żółkiewski,Łukasz,m,5.5.1985,09:45,Łódź,PL", "#B93:*,51n46,19e27,1he00,1"],
    ["#A93:Őrsi,Zoé,f,30.11.1966,23:10,Győr,H", "#B93:*,47n41,17e38,1he00,0"],
    ["#A93:Brontë,Émile,m,1.8.1958,12:00,Liège,B", "#B93:*,50n38,5e34,1he00,1"],
    ["#A93:Søndergaard,Søren,m,9.3.1971,04:05,København,DK", "#B93:*,55n40,12e34,1he00,0"],
    # No type field at all (six fields).
    ["#A93:Garms,Martin,11.10.1958,1.10,Brilon-Wald,D", "#B93: *,51n21,9e35,1,0", "#ZNAM:MEZ"],
    # An event; the #B93 chunk laid out over two lines.
    ["#A93:Opening Afsluitdijk,*,e,28.5.1932,13:02,Den Oever,NL", "#B93:*,52n56,",
     "  5e02,0he20,0"],
    # Only the Julian day tells the zone.
    ["#A93:Bakker,Johanna,f,17.7.1950,02:30,Rotterdam,NL",
     "#B93:%014.6f,51n55,4e29,*,*" % jd(17, 7, 1950, 1.5)],
    # A Julian day that does not fit date, time and zone: doubtful.
    ["#A93:Visser,Kees,m,2.2.1962,10:00,Groningen,NL", "#B93:2437697.916667,53n13,6e34,1he00,0"],
    # Other hemispheres and odd zones.
    ["#A93:Miller,John,m,4.7.1976,18:30,New York,USA", "#B93:*,40n43,74w00,5hw00,1"],
    ["#A93:Kelly,Siobhan,f,12.12.1988,07:45,Sydney,AUS", "#B93:*,33s52,151e13,10he00,1"],
    ["#A93:Shrestha,Anil,m,21.3.1990,05:50,Kathmandu,NEP", "#B93:*,27n43,85e19,5he45,0"],
    ["#A93:Sharma,Priya,f,15.8.1947,00:01,Delhi,IND", "#B93:*,28n39,77e13,5he30,0"],
    ["#A93:García,Lucía,f,10.10.1980,21:15,Buenos Aires,RA", "#B93:*,34s36,58w23,3hw00,0"],
    # Cannot be stored: a date that does not exist, no place and no coordinates.
    ["#A93:Fout,Datum,m,31.2.1950,12:00,Utrecht,NL", "#B93:*,52n05,5e07,1he00,0"],
    ["#A93:Onbekend,Iemand,m,1.1.1970,12:00,*,*"],
    # Twice in the file: the second is shown and not chosen.
    ["#A93:Jansen,Pieter,m,3.4.1960,*,Utrecht,NL", "#B93:*,52n05,5e07,1he00,0"],
]

# Plain Dutch and Belgian persons fill up to fifty.
towns = [("Utrecht", "52n05", "5e07"), ("Haarlem", "52n23", "4e38"), ("Leiden", "52n09", "4e30"),
         ("Gent", "51n03", "3e43"), ("Antwerpen", "51n13", "4e25"), ("Zwolle", "52n31", "6e05"),
         ("Maastricht", "50n51", "5e41"), ("Arnhem", "51n59", "5e55"), ("Brugge", "51n13", "3e14")]
names = ["Mulder,Sanne", "de Groot,Daan", "Bos,Lotte", "Vos,Thijs", "Peters,Femke", "Hendriks,Bram",
         "van Leeuwen,Iris", "Dekker,Ruben", "Brouwer,Noor", "de Wit,Lars", "Dijkstra,Eva", "Smits,Jesse",
         "de Graaf,Fleur", "Meijer,Stijn", "van der Linden,Roos", "Kok,Milan", "Jacobs,Anouk", "Maes,Wout",
         "Claes,Lien", "Willems,Sem", "Goossens,Elise", "Wouters,Jens", "de Smet,Hanne", "Janssens,Arne",
         "Verbeke,Ines", "Lambrecht,Tibo", "Peeters,Marthe", "Mertens,Robbe"]
for i in range(50 - len(records)):
    town, lat, lon = towns[i % len(towns)]
    last, first = names[i].split(",")
    day, month, year = 1 + (i * 7) % 28, 1 + (i * 5) % 12, 1940 + i * 2
    h, mi = (i * 3 + 6) % 24, (i * 13) % 60
    summer = 1 if 4 <= month <= 9 and year >= 1977 else 0
    sex = "f" if i % 2 else "m"
    records.append(["#A93:%s,%s,%s,%d.%d.%d,%d:%02d,%s,%s" % (last, first, sex, day, month, year, h, mi, town,
                                                              "B" if town in ("Gent", "Antwerpen", "Brugge") else "NL"),
                    b93(day, month, year, h, mi, 1, summer, lat, lon, "1he00")])
assert len(records) == 50

lines = ["#: Vijftig horoscopen voor de import van Velmaroon", ""]
for r in records:
    lines += r + [""]
with open(os.path.join(here, "fifty.aaf"), "wb") as f:
    f.write("\r\n".join(lines).encode("utf-8"))

accents = ["#A93:Brontë,Émile,m,1.8.1958,12:00,Liège,B", "#B93:*,50n38,5e34,1he00,1", "",
           "#A93:Müller,Jürgen,m,2.3.1961,07:30,Köln,D", "#B93:*,50n56,6e57,1he00,0", "",
           "#A93:Ibáñez,Françoise,f,24.12.1970,23:59,Besançon,F", "#B93:*,47n15,6e02,1he00,0", ""]
for name, encoding, end in (("utf8", "utf-8", "\n"), ("latin1", "latin-1", "\n"), ("cp437", "cp437", "\r\n")):
    with open(os.path.join(here, "accents-%s.aaf" % name), "wb") as f:
        f.write(end.join(accents).encode(encoding))
