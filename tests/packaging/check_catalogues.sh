#!/usr/bin/env bash
# The packaging's catalogues are complete: every language listed has its catalogue, every
# catalogue is listed, and each, merged with its template, has no untranslated or fuzzy message.
#   check_catalogues.sh SOURCE_DIR
set -euo pipefail
cd "$1"

fail=0
check() {  # DIR TEMPLATE LANGUAGES...
    local dir=$1 pot=$2
    shift 2
    local listed=" $* "
    for po in "$dir"/*.po; do
        lang=$(basename "$po" .po)
        [[ "$listed" == *" $lang "* ]] || { echo "$po: $lang is not listed for $dir" >&2; fail=1; }
    done
    for lang in "$@"; do
        po=$dir/$lang.po
        [ -f "$po" ] || { echo "$po: missing" >&2; fail=1; continue; }
        stats=$(msgmerge --quiet -o - "$po" "$pot" | msgfmt --check --statistics -o /dev/null - 2>&1) ||
            { echo "$po: $stats" >&2; fail=1; continue; }
        echo "$po: $stats"
        [[ "$stats" != *untranslated* && "$stats" != *fuzzy* ]] || { echo "$po: not complete" >&2; fail=1; }
    done
}

mapfile -t packaging_langs < <(grep -v '^#' po/packaging/LINGUAS)
check po/packaging po/packaging/smudge-packaging.pot "${packaging_langs[@]}"
read -ra man_langs < <(sed -n 's/^\[po4a_langs\] *//p' po/man/po4a.cfg)
check po/man po/man/smudge-man.pot "${man_langs[@]}"
exit $fail
