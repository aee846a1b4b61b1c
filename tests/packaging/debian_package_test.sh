#!/usr/bin/env bash
# The Debian package as a user gets it, without installing it on the machine: packed from the
# build, unpacked with dpkg -x into a scratch root, its control fields and contents checked,
# its programs run from there, its desktop files validated, and its file type looked up in a
# MIME database made from it.
#   debian_package_test.sh CPACK_CONFIG SOURCE_DIR APP_ID MIME_PROBE "ICON;SIZES"
set -euo pipefail
config=$1 source=$2 id=$3 probe=$4 sizes=${5//;/ }
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start=$SECONDS
cpack --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
echo "packed in $((SECONDS - start)) s"
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { cat "$work/cpack.log"; fail "packages made: ${debs[*]}"; }
deb=${debs[0]}
field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "quorvex_${version}_amd64.deb" ] || fail "file name $(basename "$deb")"
[ "$(field Package) $(field Architecture)" = "quorvex amd64" ] || fail "package $(field Package) $(field Architecture)"

# Every library the programs link comes from a package the package depends on; so do the
# fonts and the toolkit's Japanese texts, which are loaded unlinked.
root=$work/root
dpkg -x "$deb" "$root"
depends=$(field Depends)
depends_on() { tr ',' '\n' <<<"$depends" | awk -v name="$1" '$1 == name {found = 1} END {exit !found}'; }
for needed in $(objdump -p "$root/usr/bin/quorvex" "$root/usr/bin/quorvex-cli" | awk '/NEEDED/ {print $2}' | sort -u); do
  path=$(ldconfig -p | awk -v lib="$needed" '$1 == lib && /x86-64/ {print $NF; exit}')
  [ -n "$path" ] || fail "no $needed on this machine"
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1) || true
  [ -n "$owner" ] || owner=$(dpkg -S "$path" | head -1 | cut -d: -f1)
  depends_on "$owner" || fail "Depends lacks $owner (for $needed): $depends"
done
for package in fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n; do
  depends_on "$package" || fail "Depends lacks $package: $depends"
done

# The files, in the places the desktop looks for them, and nothing else.
expected=$({
  printf '%s\n' usr/bin/quorvex usr/bin/quorvex-cli "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" usr/share/mime/packages/quorvex.xml \
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
  for size in $sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"; done
  (cd "$source" && find Licenses -type f | sed 's|^|usr/share/doc/quorvex/|')
} | sort)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") || true; fail "file list"; }
if dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep -q .; then fail "files not owned by root"; fi
for size in $sizes; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
    fail "icon ${size}: $(file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")"
done
for program in quorvex quorvex-cli; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  if readelf -d "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then fail "$program keeps a library path"; fi
done
bash "$here/desktop_files_test.sh" "$root/usr/share/applications/$id.desktop" "$root/usr/share/metainfo/$id.metainfo.xml"

# The programs run from where the package put them, with nothing of the build tree.
export HOME=$work/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
bin=$root/usr/bin
[ "$("$bin/quorvex-cli" --version)" = "quorvex-cli $version" ] || fail "quorvex-cli --version: $("$bin/quorvex-cli" --version)"
[ "$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$bin/quorvex" --version)" = "quorvex $version" ] || fail "quorvex --version"
printf 'E,I\n0,0\n0.5,2\n1,1\n0.5,-1\n0,0\n' >"$work/cv.csv"
"$bin/quorvex-cli" plot "$work/cv.csv" -o "$work/plot.png" >"$work/plot.log" 2>&1 || { cat "$work/plot.log"; fail "plot"; }
file "$work/plot.png" | grep -q 'PNG image data' || fail "plot wrote $(file "$work/plot.png")"
"$bin/quorvex-cli" bundle "$work/cv.csv" -o "$work/project.quorvexz" >/dev/null || fail "bundle"
"$bin/quorvex-cli" render "$work/project.quorvexz" -o "$work/render.png" >/dev/null || fail "render"
"$bin/quorvex" --quit-when-idle "$work/project.quorvexz" "$work/cv.csv" 2>"$work/window.log" ||
  { cat "$work/window.log"; fail "the window program did not start"; }

# A project is known by its name and, without one, by its first entry; other ZIP files stay
# ZIP files. The database is made as installing makes it: from the machine's type definitions
# and the package's together.
mkdir -p "$work/share/mime/packages"
cp /usr/share/mime/packages/*.xml "$root/usr/share/mime/packages/quorvex.xml" "$work/share/mime/packages/"
PKGSYSTEM_ENABLE_FSYNC=0 XDG_DATA_DIRS=$work/share update-mime-database "$work/share/mime" >"$work/mime.log" 2>&1 ||
  { cat "$work/mime.log"; fail "update-mime-database"; }
[ ! -s "$work/mime.log" ] || { cat "$work/mime.log"; fail "update-mime-database complained"; }
cp "$work/project.quorvexz" "$work/project-unnamed"
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
with zipfile.ZipFile(work + "/empty-project", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("project.json", "{}")
with zipfile.ZipFile(work + "/other-zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("readme.txt", "not a project")
with zipfile.ZipFile(work + "/other.quorvexz", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("readme.txt", "named as a project")
PY
types=$(XDG_DATA_HOME=$work/nothing XDG_DATA_DIRS=$work/share "$probe" \
  "$work/project.quorvexz" "$work/project-unnamed" "$work/empty-project" "$work/other.quorvexz" "$work/other-zip")
expected_types="application/x-quorvex-project
application/x-quorvex-project
application/x-quorvex-project
application/x-quorvex-project
application/zip"
[ "$types" = "$expected_types" ] || fail "file types: $(tr '\n' ' ' <<<"$types")"
echo "ok"
