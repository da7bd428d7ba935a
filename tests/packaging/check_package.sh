#!/usr/bin/env bash
# Builds the Debian package from a build tree, lints it, installs it into a fresh root with dpkg
# and runs the installed app there, headless, on its own data.
#   check_package.sh BUILD_DIR WORK_DIR VERSION SCRIPT
set -euo pipefail
build="$1" work="$2" version="$3" script="$4"
app_id=com.smudgery.smudge

fail() { echo "package: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)

# The control data: the version is the app's, and the library dependencies came from dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), app $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6gui6 libsndfile1 libsqlite3-0 fonts-sil-andika; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Lintian's errors fail the package; its warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian.log" || fail "lintian reports errors"

# A fresh root holding nothing but an empty dpkg database. The maintainer scripts run outside
# it (there is no shell inside), with DPKG_ROOT set, as for any install into another root.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(fakeroot)
"${as_root[@]}" dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root \
    --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' smudge)" = "install ok installed" ] ||
    fail "dpkg does not list smudge as installed"

share="$root/usr/share"
for f in usr/bin/smudge usr/share/smudge/library.json usr/share/smudge/smudge-app.xml \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/smudge.1.gz \
         usr/share/doc/smudge/copyright; do
    [ -e "$root/$f" ] || fail "$f is not installed"
done
icon=$(sed -n 's/^Icon=//p' "$share/applications/$app_id.desktop")
for size in 16 22 24 32 48 64 128 256 512; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
    [ -f "$png" ] || fail "no $size px icon $icon"
    file -b "$png" | grep -q "$size x $size" || fail "$png is not $size px: $(file -b "$png")"
done
desktop-file-validate "$share/applications/$app_id.desktop"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >/dev/null

# The installed app, with none of the build's settings: its assets must come from the root.
home="$work/home"
mkdir -p "$home"
run() {
    env -u SMUDGE_ASSETS -u SMUDGE_LOCALE_DIR -u SMUDGE_LANGUAGE HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen "$root/usr/bin/smudge" "$@"
}
[ "$(run --version)" = "Smudge $version" ] || fail "--version says '$(run --version)'"
run --help | grep -qF "$home/data/$app_id" || fail "--help does not name the data directory $home/data/$app_id"
(cd "$work" && run --headless --script "$script") || fail "the installed app failed its script"
# Without --data-dir a headless run works in a temporary folder: the user's gallery stays untouched.
[ ! -e "$home/data/$app_id" ] || fail "the headless run wrote into the user's gallery $home/data/$app_id"
[ -s "$work/installed_collage.png" ] || fail "the installed app took no screenshot"

# Each language's catalogue is installed, and the installed app speaks it from there.
printf 'quit\n' > "$work/quit.txt"
for language in $(sed 's/#.*//' "$(dirname "$0")/../../po/LINGUAS"); do
    [ -f "$share/locale/$language/LC_MESSAGES/smudge.mo" ] || fail "no catalogue for $language"
    said=$(cd "$work" && run --headless --language "$language" --script quit.txt 2>&1) ||
        fail "the installed app failed in $language"
    grep -q "^Language $language from --language" <<<"$said" || fail "the installed app does not speak $language"
done

# The installed descriptor is the one read: changing it changes what the app reports.
sed -i "s|<versionNumber>.*</versionNumber>|<versionNumber>0.0.1</versionNumber>|" "$share/smudge/smudge-app.xml"
[ "$(run --version)" = "Smudge 0.0.1" ] || fail "the installed app does not read its installed assets"

# The share server's unit, when the package holds it: systemd accepts it. It is checked where
# systemd's own units are, on the host, with its paths pointed into the root.
unit="$root/usr/lib/systemd/system/smudge-share-server.service"
if [ -e "$root/usr/bin/smudge-share-server" ]; then
    [ -f "$unit" ] || fail "no systemd unit for the share server"
    [ -f "$root/etc/default/smudge-share-server" ] || fail "no settings file for the share server"
    grep -qx /etc/default/smudge-share-server "$root/var/lib/dpkg/info/smudge.conffiles" ||
        fail "the share server's settings are not a conffile"
    grep -q "^ExecStart=/usr/bin/smudge-share-server " "$unit" || fail "the unit does not start /usr/bin/smudge-share-server"
    mkdir -p "$work/unit"
    sed "s|/usr/bin/smudge-share-server|$root/usr/bin/smudge-share-server|; s|/etc/default/|$root/etc/default/|" \
        "$unit" >"$work/unit/smudge-share-server.service"
    [ -f "$root/usr/share/man/man1/smudge-share-server.1.gz" ] || fail "no man page for the share server"
    [ -f "${unit%.service}.socket" ] || fail "no socket unit for the share server"
    cp "${unit%.service}.socket" "$work/unit/"
    systemd-analyze verify --man=no "$work/unit/smudge-share-server.service" "$work/unit/smudge-share-server.socket" ||
        fail "systemd-analyze rejects the units"
    systemd-analyze security --offline=yes "$work/unit/smudge-share-server.service" | tail -1
fi
echo "package: $(basename "$deb") installs and runs"
