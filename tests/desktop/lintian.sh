#!/usr/bin/env bash
# Builds the Debian package with the README's command (scripts/package.sh), from a release
# tree of its own, and runs lintian --pedantic on it: any error or warning fails, and every
# line lintian prints is shown. Checks too that the copyright file names a licence for every
# sample map file, so a map added to data/ without one is caught.
#   lintian.sh SOURCE TREE
set -u
source=$1
tree=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v lintian > /dev/null || fail "lintian is missing (scripts/setup.sh installs it)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$source/scripts/package.sh" "$tree" "$out" > "$out/package.log" 2>&1 ||
  fail "scripts/package.sh failed: $(tail -n 30 "$out/package.log")"
debs=("$out"/terravex_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $out: ${debs[*]}"
deb=${debs[0]}

lintian --pedantic --display-info --fail-on error,warning "$deb" > "$out/lintian.txt" 2>&1
status=$?
grep -v '^running with root privileges' "$out/lintian.txt"
grep -q '^[EW]: ' "$out/lintian.txt" && fail "lintian reports errors or warnings"
[ "$status" -eq 0 ] || fail "lintian ended with status $status"

# What the package holds where: the helpers in libexec, compressed manual pages, the doc files.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' > "$out/files.txt"
for file in usr/bin/terravex usr/bin/tvx usr/bin/insnotes usr/libexec/terravex/tvx-gis \
    usr/libexec/terravex/tvx-render \
    usr/share/doc/terravex/copyright usr/share/doc/terravex/changelog.gz \
    usr/share/man/man1/terravex.1.gz usr/share/man/man1/tvx.1.gz usr/share/man/man1/insnotes.1.gz; do
  grep -qx "$file" "$out/files.txt" || fail "the package holds no $file"
done
for helper in tvx-gis tvx-render; do
  grep -qx "usr/bin/$helper" "$out/files.txt" && fail "the helper $helper is in usr/bin"
done

# Every sample map file but the project's own (the guide, its catalogue and the title picture)
# is named in a Files paragraph of the copyright file other than the one for everything.
dpkg-deb -x "$deb" "$out/root"
copyright="$out/root/usr/share/doc/terravex/copyright"
awk '/^Files:/ { listing = 1; sub(/^Files:/, "") }
     listing && /^[^ ]/ && !/^Files:/ { listing = 0 }
     listing { for (i = 1; i <= NF; i++) if ($i != "*") print $i }' "$copyright" \
  | sort -u > "$out/covered.txt"
missing=0
while read -r file; do
  case "$file" in guide.hlp | guide.ini | title.bmp) continue ;; esac
  grep -qx "data/$file" "$out/covered.txt" || { echo "no licence named for data/$file"; missing=1; }
done < <(cd "$out/root/usr/share/terravex" && find . -type f | sed 's|^\./||' | sort)
[ "$missing" -eq 0 ] || fail "sample files without their licence in the copyright file"
echo "desktop lintian: passed"
