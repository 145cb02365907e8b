#!/bin/sh
# Renders the program's pictures from tools/icons/*.svg into src/app/resources (see
# tools/make_icons.cpp); the build compiles them into the program. Needs qt6-svg-dev.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC tools/make_icons.cpp -o "$work/make_icons" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_icons" tools/icons src/app
