#!/usr/bin/env bash
# The templates of the packaging's texts match their English sources, and a change to a source
# that is not carried into its template fails the check: on a copy of the tree, once for the
# desktop entry and once for a man page.
#   check_templates.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
"$source_dir/scripts/update-packaging-po" --check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
changes=(
    "packaging/com.smudgery.smudge.desktop.in|s/^Comment=.*/Comment=Paint with five painters/"
    "packaging/smudge.1|s/^Full screen at the screen's own size\\./Full screen./"
)
for change in "${changes[@]}"; do
    file=${change%%|*} edit=${change#*|}
    rm -rf "$work/tree" && mkdir -p "$work/tree/scripts"
    cp -r "$source_dir/packaging" "$source_dir/po" "$work/tree/"
    cp "$source_dir/scripts/update-packaging-po" "$work/tree/scripts/"
    sed -i "$edit" "$work/tree/$file"
    ! cmp -s "$source_dir/$file" "$work/tree/$file" || { echo "templates: the edit of $file changed nothing" >&2; exit 1; }
    if "$work/tree/scripts/update-packaging-po" --check 2>/dev/null; then
        echo "templates: a changed $file passes the check with the old template" >&2
        exit 1
    fi
done
echo "templates: a changed source with an old template fails the check"
