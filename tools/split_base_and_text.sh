#!/bin/sh
# Moves the base utilities out of runtime/ into base/ and the text forms out of
# data/ into text/, with their tests, and rewrites every include that names them.
# Safe to run again (after a merge brings files that still use the old paths):
# what has moved already is left where it is, and the includes are rewritten anew.
#
#   tools/split_base_and_text.sh        from the project's folder
set -eu
cd "$(dirname "$0")/.."

BASE="strings codepage decimal numbers profile profile_store image os2_bitmap draw_target"
BASE_TESTS="strings codepage numbers profile image os2_bitmap"

move() {  # move FROM TO: git mv when FROM is there and TO is not
    if [ -e "$1" ] && [ ! -e "$2" ]; then
        mkdir -p "$(dirname "$2")"
        git mv "$1" "$2"
    fi
}

for name in $BASE; do
    for ext in h cpp; do move "src/runtime/$name.$ext" "src/base/$name.$ext"; done
done
for ext in h cpp; do move "src/data/text_forms.$ext" "src/text/text_forms.$ext"; done

for name in $BASE_TESTS; do move "tests/runtime/${name}_test.cpp" "tests/base/${name}_test.cpp"; done
move tests/runtime/data tests/base/data
move tests/data/text_forms_test.cpp tests/text/text_forms_test.cpp

pattern=""
for name in $BASE; do pattern="$pattern -e s|\"runtime/$name\\.h\"|\"base/$name.h\"|g"; done
names=$(echo $BASE | tr ' ' '|')
git grep -lzE "\"(runtime/($names)|data/text_forms)\\.h\"" -- '*.h' '*.cpp' |
    xargs -0 -r sed -i $pattern -e 's|"data/text_forms\.h"|"text/text_forms.h"|g'
