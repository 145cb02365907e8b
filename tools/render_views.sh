#!/bin/sh
# Draws every view of the program into docs/views/*.png with velmaroon-cli render,
# for the README: two sample persons, the timing list from 1 January 2030, the
# bi-wheel with the sky of 1 January 2030 12:00 in Utrecht round Anna's chart, and
# her transits (the list and the graph) from that day. Run by
# hand after `make build` (or give the program: CLI=path/to/velmaroon-cli).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${CLI:-$here/build/src/cli/velmaroon-cli}
out=${OUT:-$here/docs/views}
mkdir -p "$out"

anna='{"name":"Anna de Vries","place":"Utrecht","day":12,"month":5,"year":1950,"localTime":870,
       "latitude":3125,"longitude":-307,"zoneOffset":-60}'
jan='{"name":"Jan Jansen","place":"Amsterdam","day":3,"month":11,"year":1948,"localTime":425,
      "latitude":3142,"longitude":-294,"zoneOffset":-60}'

render() {   # name, then the JSON object
  printf '%s' "$2" | QT_QPA_PLATFORM=offscreen "$cli" render --out "$out/$1.png" --width 960 --height 800
}
render start '{"view":"start"}'
render report "{\"view\":\"report\",\"chart\":$anna}"
render wheel "{\"view\":\"wheel\",\"chart\":$anna}"
render legend '{"view":"legend"}'
render aspects "{\"view\":\"aspects\",\"chart\":$anna}"
render midpoints "{\"view\":\"midpoints\",\"chart\":$anna}"
render harmonics "{\"view\":\"harmonics\",\"chart\":$anna,\"options\":{\"harmonicNumber\":5}}"
render relationship "{\"view\":\"relationship\",\"partner1\":$anna,\"partner2\":$jan}"
render composite "{\"view\":\"wheel\",\"partner1\":$anna,\"partner2\":$jan,\"options\":{\"relationshipMethod\":1}}"
render timing "{\"view\":\"timing\",\"chart\":$anna,\"timing\":{\"timingFromDay\":1,\"timingFromMonth\":1,\"timingFromYear\":2030}}"
sky='{"place":"Utrecht","day":1,"month":1,"year":2030,"localTime":720,"latitude":3125,"longitude":-307,"zoneOffset":-60}'
from='{"fromDay":1,"fromMonth":1,"fromYear":2030}'
render biwheel "{\"view\":\"biwheel\",\"chart\":$anna,\"outer\":$sky}"
render transits "{\"view\":\"transits\",\"chart\":$anna,\"transits\":$from}"
render transitgraph "{\"view\":\"transitgraph\",\"chart\":$anna,\"transits\":$from}"
echo "written to $out"
