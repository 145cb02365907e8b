#!/usr/bin/env python3
"""Writes tests/atlas/data/zone_offsets.txt: the legal offsets of every zone of the
atlas from 2038 to 2100, as Python's zoneinfo reads the system's zone files, for
the program's own reader to be checked against.

    python3 tools/make_zone_offsets.py            # run from the top of the project

For every year: the offset at 00:00 Greenwich time on 1 January, at 12:00 local
time on 15 January and on 15 July, and every change of the clocks with the moment
it happens. Zones that behave alike in all those years share one block; a block
whose zones never change their clocks gives one line for all the years.
"""
import datetime
import os
import sys
import zoneinfo

FIRST_YEAR, LAST_YEAR = 2038, 2100
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ATLAS = os.path.join(ROOT, "src", "atlas", "atlas.tsv")
OUTPUT = os.path.join(ROOT, "tests", "atlas", "data", "zone_offsets.txt")
UTC = datetime.timezone.utc
STEP = 6 * 3600  # no zone changes its clocks twice within six hours


def atlas_zones():
    zones, inside = [], False
    with open(ATLAS, encoding="utf-8") as atlas:
        for line in atlas:
            line = line.rstrip("\n")
            if line.startswith("@"):
                inside = line == "@zones"
                continue
            if inside and line:
                zones.append(line)
    return sorted(set(zones))


def state(zone, moment):
    """(minutes east, flag) at a moment in seconds since 1970: flag "d" for daylight
    time, "w" for a winter time below the standard time, "" otherwise."""
    local = datetime.datetime.fromtimestamp(moment, zone)
    offset = local.utcoffset().total_seconds()
    dst = local.dst().total_seconds()
    assert offset % 60 == 0, (zone, moment, offset)
    return int(offset // 60), "d" if dst > 0 else "w" if dst < 0 else ""


def text(minutes_flag):
    return f"{minutes_flag[0]}{minutes_flag[1]}"


def noon(zone, year, month):
    local = datetime.datetime(year, month, 15, 12, tzinfo=zone)
    return state(zone, local.timestamp())


def year_line(zone, year):
    start = int(datetime.datetime(year, 1, 1, tzinfo=UTC).timestamp())
    end = int(datetime.datetime(year + 1, 1, 1, tzinfo=UTC).timestamp())
    fields = [str(year), text(state(zone, start)), text(noon(zone, year, 1)), text(noon(zone, year, 7))]
    previous, moment = state(zone, start), start
    while moment < end:
        later = min(moment + STEP, end)
        now = state(zone, later) if later < end else state(zone, end - 1)
        if now != previous:
            low, high = moment, later if later < end else end - 1
            while high - low > 1:  # the first second of the new time
                middle = (low + high) // 2
                if state(zone, middle) == previous:
                    low = middle
                else:
                    high = middle
            changed = state(zone, high)
            fields.append(f"{high - start}>{text(changed)}")
            previous, moment = changed, high
            continue
        moment = later
    return " ".join(fields)


def main():
    blocks = {}
    for name in atlas_zones():
        zone = zoneinfo.ZoneInfo(name)
        lines = tuple(year_line(zone, year) for year in range(FIRST_YEAR, LAST_YEAR + 1))
        blocks.setdefault(lines, []).append(name)
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write(
            "# Written by tools/make_zone_offsets.py from the system's zone files through Python's zoneinfo;\n"
            "# do not edit. A block names its zones, then one line a year:\n"
            "#   YEAR START JANUARY JULY CHANGE...\n"
            "# START: the offset at 00:00 Greenwich time on 1 January; JANUARY, JULY: at 12:00 local time on\n"
            "# the 15th; minutes east of Greenwich, \"d\" after daylight time, \"w\" after a winter time below\n"
            "# the standard time. CHANGE: SECONDS>OFFSET, the clocks change to OFFSET at that many seconds\n"
            "# after the start of the year in Greenwich time. FIRST-LAST: the same line every year.\n"
        )
        for lines, names in sorted(blocks.items(), key=lambda item: item[1]):
            out.write("zones " + " ".join(names) + "\n")
            if all(len(line.split()) == 4 for line in lines) and len({line.split(" ", 1)[1] for line in lines}) == 1:
                out.write(f"{FIRST_YEAR}-{LAST_YEAR} " + lines[0].split(" ", 1)[1] + "\n")
            else:
                out.writelines(line + "\n" for line in lines)
    print(f"{OUTPUT}: {len(blocks)} blocks", file=sys.stderr)


if __name__ == "__main__":
    main()
