#!/usr/bin/env bash
# The built desktop entry passes desktop-file-validate and carries each language's texts.
#   check_desktop_entry.sh DESKTOP_FILE LANGUAGES...
set -euo pipefail
desktop=$1
shift
desktop-file-validate "$desktop"
fail=0
for lang in "$@"; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$desktop" || { echo "$desktop: no $key[$lang]" >&2; fail=1; }
    done
done
exit $fail
