#!/usr/bin/env bash
# The translated man pages render without a warning, and the NAME section of each, which apropos
# and whatis read, parses and is in its language rather than the English of the source.
#   check_man_pages.sh SOURCE_DIR TRANSLATED_DIR LANGUAGES...
set -euo pipefail
source_dir=$1 translated=$2
shift 2

fail=0
for page in smudge.1 smudge-share-server.1; do
    english=$(lexgrog "$source_dir/packaging/$page" | sed 's/^[^:]*: //')
    for lang in "$@"; do
        file=$translated/$lang/$page
        [ -f "$file" ] || { echo "$file: missing" >&2; fail=1; continue; }
        warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$file" 2>&1)
        [ -z "$warnings" ] || { echo "$file: $warnings" >&2; fail=1; }
        name=$(lexgrog "$file" | sed 's/^[^:]*: //') || { echo "$file: no NAME section that parses" >&2; fail=1; continue; }
        [[ "$name" == "\"${page%.1} - "* ]] || { echo "$file: NAME line $name" >&2; fail=1; }
        [ "$name" != "$english" ] || { echo "$file: NAME line in English: $name" >&2; fail=1; }
        echo "$lang/$page: $name"
    done
done
exit $fail
