#!/bin/sh
# Draws the program's built-in map (bitmap resource 1011) and writes it as an
# OS/2 bitmap to src/app/resources/builtin_map.bmp.
#
# The map covers 3°12' E to 7°32' E and 50°35' N to 53°50' N in a plain
# longitude/latitude projection: every pixel column is the same step of
# longitude and every pixel row the same step of latitude, so a click converts
# linearly into coordinates. The picture's left, right, top and bottom edges are
# exactly those longitudes and latitudes. The size keeps the shapes true at 52° N
# (a degree of longitude there is 0.61 of a degree of latitude).
#
# Data: coastlines, lakes, rivers and national borders of GSHHG/WDBII (LGPL) at
# full resolution, drawn with GMT; city positions are listed below.
# Needs the Debian packages gmt, gmt-gshhg-full, ghostscript and netpbm:
#   apt-get install gmt gmt-gshhg-full ghostscript netpbm
# Run from anywhere: sh tools/make_builtin_map.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/src/app/resources/builtin_map.bmp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Edges in degrees, and the picture in pixels at 100 pixels per inch.
west=3.2              # 3°12' E
east=7.533333333333   # 7°32' E
south=50.583333333333 # 50°35' N
north=53.833333333333 # 53°50' N
width=520
height=636
R="-R$west/$east/$south/$north"
J="-JX5.2i/6.36i"
xy="-Xa0 -Ya0"

sea=203/223/238
land=241/238/226
water_line=112/146/180
river=118/163/206

gmt set PS_MEDIA 5.2ix6.36i PS_PAGE_ORIENTATION portrait PS_CHAR_ENCODING ISOLatin1+ \
    MAP_FRAME_PEN 0p MAP_GRID_PEN_PRIMARY 0.3p,176/190/204,2_2:0 >/dev/null

ps=map.ps
# Land, sea and lakes (lakes in the colour of the sea), coast and lake shores.
gmt pscoast $R $J $xy -P -K -Df -A0/0/2 -S$sea -G$land -C$sea \
    -W1/0.45p,$water_line -W2/0.35p,$water_line >$ps
# A graticule every degree, under everything else.
gmt psbasemap $R $J $xy -O -K -Bg1 -B+n >>$ps
# Rivers: the major ones stronger than the others.
gmt pscoast $R $J $xy -O -K -Df -I3/0.45p,$river -I2/0.7p,$river -I1/1.0p,$river >>$ps
# National borders.
gmt pscoast $R $J $xy -O -K -Df -N1/0.9p,150/118/150,6_3:0 >>$ps

# Seas and countries.
cat >labels.txt <<'TEXT'
3.75 52.95 10p,Helvetica-Oblique,95/130/165 CM Noordzee
5.30 53.42 7p,Helvetica-Oblique,95/130/165 CM Waddenzee
5.36 52.80 7p,Helvetica-Oblique,95/130/165 CM IJsselmeer
6.10 52.93 9p,Helvetica,150/130/150 CM N E D E R L A N D
4.05 50.72 9p,Helvetica,150/130/150 CM B E L G I \313
7.00 51.80 9p,Helvetica,150/130/150 CM D U I T S L A N D
TEXT
gmt pstext $R $J $xy -O -K -F+f+j labels.txt >>$ps

# Graticule labels along the left and bottom edges, inside the picture.
cat >ticks.txt <<'TEXT'
4 50.59 6p,Helvetica,120/130/140 CB 4\260 O
5 50.59 6p,Helvetica,120/130/140 CB 5\260 O
6 50.59 6p,Helvetica,120/130/140 CB 6\260 O
7 50.59 6p,Helvetica,120/130/140 CB 7\260 O
3.21 51 6p,Helvetica,120/130/140 LB 51\260 N
3.21 52 6p,Helvetica,120/130/140 LB 52\260 N
3.21 53 6p,Helvetica,120/130/140 LB 53\260 N
TEXT
gmt pstext $R $J $xy -O -K -F+f+j -Dj0.02i/0.02i ticks.txt >>$ps

# Larger cities: longitude, latitude, size class (1 large, 2 other),
# where the name goes (text justification), name.
cat >cities.txt <<'TEXT'
4.900 52.373 1 LM Amsterdam
4.479 51.922 1 LT Rotterdam
4.300 52.080 1 RM Den Haag
5.121 52.091 2 RM Utrecht
5.478 51.441 2 LM Eindhoven
6.567 53.219 2 LM Groningen
5.091 51.560 2 CT Tilburg
4.776 51.589 2 RM Breda
5.853 51.842 2 LM Nijmegen
6.894 52.221 2 CB Enschede
5.911 51.985 2 LM Arnhem
4.646 52.387 2 RB Haarlem
6.083 52.517 2 LM Zwolle
5.796 53.201 2 CB Leeuwarden
5.688 50.851 2 LM Maastricht
5.304 51.690 2 CB 's-Hertogenbosch
5.969 52.211 2 LM Apeldoorn
5.387 52.156 2 LM Amersfoort
3.614 51.499 2 CB Middelburg
4.760 52.959 2 RM Den Helder
6.563 52.993 2 LM Assen
5.471 52.518 2 LM Lelystad
4.402 51.219 1 LM Antwerpen
3.722 51.054 2 LM Gent
4.352 50.847 1 RM Brussel
3.225 51.209 2 LB Brugge
4.700 50.879 2 LM Leuven
5.338 50.931 2 LM Hasselt
5.571 50.633 2 LM Luik
6.776 51.227 1 RM D\374sseldorf
6.958 50.938 1 LM Keulen
7.012 51.456 1 CT Essen
6.762 51.434 1 RM Duisburg
7.468 51.514 1 RB Dortmund
6.084 50.776 2 RM Aken
7.099 50.735 2 LM Bonn
6.442 51.193 2 RT M\366nchengladbach
7.206 53.367 2 CT Emden
TEXT
awk '$3 == 1 { print $1, $2 }' cities.txt | gmt psxy $R $J $xy -O -K -Sc0.075i -G72/64/80 -W0.6p,$land >>$ps
awk '$3 == 2 { print $1, $2 }' cities.txt | gmt psxy $R $J $xy -O -K -Sc0.055i -G72/64/80 -W0.5p,$land >>$ps
awk '{ name = $5; for (i = 6; i <= NF; i++) name = name " " $i;
       print $1, $2, ($3 == 1 ? "8p,Helvetica-Bold" : "7p,Helvetica") ",48/44/56=~1.6p," "'$land'", $4, name }' \
    cities.txt | gmt pstext $R $J $xy -O -K -F+f+j -Dj0.05i/0.05i >>$ps

gmt psxy $R $J $xy -O -T >>$ps

# Rasterise the whole page (which is the map, edge to edge), antialiased.
gmt psconvert $ps -Tg -E100 -Qg4 -Qt4 -Fmap
pngtopnm map.png >map.ppm
size=$(pnmfile map.ppm)
case "$size" in
  *"$width by $height"*) ;;
  *) echo "unexpected picture size: $size" >&2; exit 1 ;;
esac
# 256 colours keep the file small; the picture has few colours of its own.
pnmquant 256 map.ppm 2>/dev/null | ppmtobmp -os2 -bpp 8 >"$out"
echo "wrote $out ($width x $height)"
