#!/bin/sh
# Checks the Debian package that `make package` built, as `make test-package` runs it:
#
#   sh packaging/test_package.sh BUILD_FOLDER
#
# 1. The package's files and control fields: both programs, the desktop entry, the metainfo,
#    the manual pages in English and Dutch, the copyright file naming every source of data,
#    the icons, the dependencies, and one version everywhere; lintian (errors and warnings
#    fail), appstreamcli on the metainfo and desktop-file-validate on the desktop entry.
# 2. The package installed with apt, dependencies and all, into a fresh Debian 12 made by
#    debootstrap (a minimal one: what the package does not pull in is missing there), where
#    velmaroon-cli computes a chart with a place from the atlas and the zone from tzdata, and
#    the program is started by the Exec line of its desktop entry, as the application menu
#    starts it, with an empty home folder, on an Xvfb display; it must show its window and
#    make its data folder. BUILD_FOLDER/package-start.png is the screen it showed. Where no
#    such system can be made (no network), the package is unpacked into a scratch root with
#    dpkg -x and the same runs use the files from there.
#
# Needs root (debootstrap, chroot), and lintian, appstream, desktop-file-utils, debootstrap,
# xvfb, xdotool and imagemagick. DEBIAN_MIRROR names another mirror; VELMAROON_NO_CHROOT=1
# goes straight to the scratch root.
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Velmaroon VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
deb=$build/velmaroon_${version}_amd64.deb
metainfo=usr/share/metainfo/nl.velmaroon.velmaroon.metainfo.xml
failed=0
fail() { echo "FAILED: $*"; failed=1; }
if [ ! -f "$deb" ]; then
  echo "FAILED: $deb is missing (make package writes it; the version of CMakeLists.txt is $version)"
  exit 1
fi

work=$(mktemp -d /tmp/velmaroon-package.XXXXXX)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  # The test mounts nothing into the chroot; debootstrap mounts /proc and /sys there while it
  # works and unmounts them again, unless it was stopped. Whatever is still mounted under the
  # scratch folder is unmounted first, and the removal stays on its file system regardless.
  awk -v w="$work/" 'index($2, w) == 1 {print $2}' /proc/mounts | sort -r | while read -r m; do
    umount -l "$m" || true
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT INT TERM

echo "== the files of $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/velmaroon /usr/bin/velmaroon-cli \
         /usr/share/applications/velmaroon.desktop /$metainfo \
         /usr/share/man/man1/velmaroon.1.gz /usr/share/man/man1/velmaroon-cli.1.gz \
         /usr/share/man/nl/man1/velmaroon.1.gz /usr/share/man/nl/man1/velmaroon-cli.1.gz \
         /usr/share/doc/velmaroon/copyright /usr/share/doc/velmaroon/changelog.gz \
         /usr/share/icons/hicolor/scalable/apps/velmaroon.svg \
         /usr/share/icons/hicolor/16x16/apps/velmaroon.png /usr/share/icons/hicolor/48x48/apps/velmaroon.png \
         /usr/share/icons/hicolor/256x256/apps/velmaroon.png; do
  grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
grep -v '/$' "$work/files" | grep -v '^/usr/' && fail "files outside /usr"

echo "== the control fields"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6printsupport6 libqt6svg6 qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n \
         tzdata libswe2.0 swe-basic-data libcups2; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p: $depends"
done

echo "== unpacked"
mkdir "$work/files.d"
dpkg-deb -x "$deb" "$work/files.d"
unpacked=$work/files.d
cli_version=$("$unpacked/usr/bin/velmaroon-cli" --version) || true
[ "$cli_version" = "velmaroon-cli $version" ] || fail "velmaroon-cli --version says \"$cli_version\", not $version"
zcat "$unpacked/usr/share/doc/velmaroon/changelog.gz" | head -1 | grep -q "^velmaroon ($version) " ||
  fail "the changelog has no entry for $version at the top (packaging/changelog)"
grep -q "<release version=\"$version\"" "$unpacked/$metainfo" || fail "the metainfo's release is not $version"
for page in man1/velmaroon.1.gz man1/velmaroon-cli.1.gz nl/man1/velmaroon.1.gz nl/man1/velmaroon-cli.1.gz; do
  zcat "$unpacked/usr/share/man/$page" | grep -q "^\.TH .* \"Velmaroon $version\"" || fail "$page is not of version $version"
done
copyright=$unpacked/usr/share/doc/velmaroon/copyright
for source in GeoNames GSHHG Hershey "Swiss Ephemeris" "License: AGPL-3.0-or-later"; do
  grep -q "$source" "$copyright" || fail "the copyright file does not name $source"
done
if [ -f "$here/LICENSE" ]; then
  first=$(grep -m1 '[^[:space:]]' "$here/LICENSE" | sed 's/^[[:space:]]*//')
  grep -qF "$first" "$copyright" || fail "the copyright file lacks the text of LICENSE"
fi

echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian"
echo "== appstreamcli validate"
appstreamcli validate --no-net --explain "$unpacked/$metainfo" || fail "appstreamcli validate"
echo "== desktop-file-validate"
desktop-file-validate "$unpacked/usr/share/applications/velmaroon.desktop" || fail "desktop-file-validate"

# The chart of 12 May 1950, 14:30 in Utrecht: the atlas gives the place and tzdata the offset
# of that day (Central European time, -60); the answer holds the cusps.
chart_input='{"place":"Utrecht","day":12,"month":5,"year":1950,"localTime":870,"houseSystem":8}'
check_chart() {   # the answer of velmaroon-cli chart
  echo "$1"
  case $1 in
    *'"latitude":3125'*'"zoneOffset":-60'*'"cusps":['*) ;;
    *) fail "velmaroon-cli chart did not answer Utrecht's chart with the offset of the zone files" ;;
  esac
}

# Starts the program by the Exec line of the desktop entry ($1, as the system sees it) inside
# $2 (a chroot, or "" for this system with PATH reaching the unpacked programs), home $3 (as
# seen inside), on a new Xvfb display, and checks its window and its data folder ($4, as seen
# from here).
start_from_menu() {
  entry=$1 root=$2 home=$3 data=$4
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ *%[fFuUick]//g')
  [ -n "$exec_line" ] || { fail "the desktop entry has no Exec line"; return; }
  echo "== started from the desktop entry: $exec_line (HOME=$home)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=:$(cat "$work/display")
  if [ -n "$root" ]; then
    DISPLAY=$display HOME=$home chroot "$root" /bin/sh -c "cd / && exec $exec_line" >"$work/app.log" 2>&1 &
  else
    DISPLAY=$display HOME=$home PATH=$unpacked/usr/bin:$PATH /bin/sh -c "cd / && exec $exec_line" >"$work/app.log" 2>&1 &
  fi
  app=$!
  window=""
  for _ in $(seq 60); do
    window=$(DISPLAY=$display xdotool search --name '^Velmaroon' 2>/dev/null | tail -1) || true
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.5
  done
  sleep 2
  DISPLAY=$display import -window root "$build/package-start.png" 2>/dev/null || true
  if [ -z "$window" ]; then
    fail "the program showed no window"
  elif ! kill -0 "$app" 2>/dev/null; then
    fail "the program ended after showing its window"
  fi
  [ -d "$data" ] || fail "the program made no data folder ($data)"
  colours=$(convert "$build/package-start.png" -format %k info: 2>/dev/null || echo 0)
  [ "$colours" -gt 16 ] || fail "the screen shows $colours colours: nothing was drawn"
  echo "window $window, $colours colours on the screen ($build/package-start.png)"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  if [ -s "$work/app.log" ]; then echo "-- what the program wrote:"; cat "$work/app.log"; fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}

root=$work/debian
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ "${VELMAROON_NO_CHROOT:-}" != 1 ] && [ "$(id -u)" -eq 0 ] &&
   echo "== a fresh Debian 12 (debootstrap --variant=minbase bookworm)" &&
   debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  where="installs into a fresh Debian 12 and starts there"
  cp "$deb" "$root/tmp/"
  echo "== apt install ./$(basename "$deb") there"
  chroot "$root" apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
  if chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" \
       >>"$work/apt.log" 2>&1; then
    grep -E '^(Setting up velmaroon|[0-9]+ upgraded)' "$work/apt.log" || true
    echo "== velmaroon-cli chart there"
    check_chart "$(echo "$chart_input" | chroot "$root" velmaroon-cli chart)"
    mkdir -p "$root/tmp/home"
    start_from_menu "$root/usr/share/applications/velmaroon.desktop" "$root" /tmp/home \
      "$root/tmp/home/.local/share/Velmaroon"
  else
    tail -40 "$work/apt.log"
    fail "apt install of the package"
  fi
else
  [ -f "$work/debootstrap.log" ] && tail -5 "$work/debootstrap.log"
  where="unpacked into a scratch root starts (no fresh Debian could be made here)"
  echo "== no fresh Debian here: the package unpacked into a scratch root ($unpacked)"
  echo "== velmaroon-cli chart from there"
  check_chart "$(echo "$chart_input" | "$unpacked/usr/bin/velmaroon-cli" chart)"
  mkdir -p "$work/home"
  start_from_menu "$unpacked/usr/share/applications/velmaroon.desktop" "" "$work/home" \
    "$work/home/.local/share/Velmaroon"
fi

if [ $failed -ne 0 ]; then
  echo "test-package: FAILED"
  exit 1
fi
echo "test-package: the package $(basename "$deb") is whole, and $where"
