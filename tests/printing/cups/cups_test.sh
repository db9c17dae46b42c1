#!/usr/bin/env bash
# A real printer: starts a CUPS server of its own in a scratch folder on a free loopback port,
# adds a CUPS-PDF queue, prints the sample map usc on it through Terravex's "qt" driver
# (print_on_queue), checks the PDF the queue wrote (page size, the map's pixels, the title) and
# the document it was given (its texts as text, no JPEG),
# then prints on the queue refusing jobs and on the queue removed during a job, and stops the
# server. The system's CUPS configuration is never touched: the server and the
# CUPS-PDF backend run in a private mount namespace in which the scratch folder's
# configuration is bind-mounted over /etc/cups, where the backend reads its own.
# Exit status 77 (skipped) only when CUPS cannot be started here.
#   cups_test.sh PRINT_ON_QUEUE
set -u
printer_test=$1
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "${work:-}/log/error_log" ] && tail -n 20 "$work/log/error_log"; exit 1; }

if [ "${TERRAVEX_CUPS_INSIDE:-}" != 1 ]; then
  command -v cupsd > /dev/null || skip "cupsd is not installed (scripts/setup.sh installs cups)"
  [ -x /usr/lib/cups/backend/cups-pdf ] ||
    skip "the CUPS-PDF backend is not installed (scripts/setup.sh installs printer-driver-cups-pdf)"
  [ "$(id -u)" -eq 0 ] || skip "CUPS-PDF needs a server started as root"
  unshare --mount --propagation private true 2> /dev/null ||
    skip "no private mount namespace here, so CUPS-PDF cannot be given a configuration of its own"
  exec env TERRAVEX_CUPS_INSIDE=1 unshare --mount --propagation private "$0" "$@"
fi

work=$(mktemp -d /tmp/terravex-cups.XXXXXX)
cupsd_pid=""
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2> /dev/null && wait "$cupsd_pid" 2> /dev/null
  umount /etc/cups 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The server's filters run as the user lp: the folders must let it through.
chmod 755 "$work"
mkdir -p "$work/etc/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out"

# A free port on the loopback interface.
port=""
for ((try = 0; try < 50; try++)); do
  candidate=$((20000 + RANDOM % 20000))
  (exec 3<> "/dev/tcp/127.0.0.1/$candidate") 2> /dev/null || { port=$candidate; break; }
done
[ -n "$port" ] || skip "no free loopback port"

cat > "$work/etc/cupsd.conf" << CONF
Listen 127.0.0.1:$port
LogLevel warn
PreserveJobFiles Yes
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > "$work/etc/cups-files.conf" << CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
cat > "$work/etc/cups-pdf.conf" << CONF
Out $work/out
AnonDirName $work/out
Spool $work/spool/cups-pdf
Log $work/log
UserUMask 0022
Grp root
CONF
mount --bind "$work/etc" /etc/cups || skip "cannot bind the scratch configuration over /etc/cups"

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="127.0.0.1:$port"
started=""
for ((i = 0; i < 100; i++)); do
  kill -0 "$cupsd_pid" 2> /dev/null || break
  lpstat -r > /dev/null 2>&1 && { started=1; break; }
  sleep 0.1
done
[ -n "$started" ] || skip "the CUPS server did not start: $(tail -n 5 "$work/log/error_log" 2> /dev/null)"

queue=TerravexTest
# A busy machine can refuse the first connections of a server that has just started answering.
added=""
for ((i = 0; i < 30; i++)); do
  lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o media=A4 \
    2> "$work/lpadmin.err" && { added=1; break; }
  sleep 0.2
done
[ -n "$added" ] || fail "lpadmin could not add the CUPS-PDF queue: $(cat "$work/lpadmin.err")"

run() { TERRAVEX_CUPS_QUEUE=$queue "$printer_test" --gtest_filter="CupsPrinter.$1"; }
run TheSampleMapIsPrintedOnTheQueue || fail "printing through the qt driver failed"

pdf=""
for ((i = 0; i < 400; i++)); do
  pdf=$(find "$work/out" -name '*.pdf' -size +0 2> /dev/null | head -n 1)
  [ -n "$pdf" ] && ! lpstat -o "$queue" 2> /dev/null | grep -q . && break
  sleep 0.1
done
[ -n "$pdf" ] || fail "the queue wrote no PDF: $(lpstat -l -o 2>&1 | head -n 5)"
sleep 0.5

info=$(pdfinfo "$pdf") || fail "pdfinfo cannot read $pdf"
echo "$info" | grep -q '^Pages: *1$' || fail "not one page: $info"
echo "$info" | grep -Eq '^Page size: *595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' ||
  fail "not an A4 page: $(echo "$info" | grep 'Page size')"
# CUPS-PDF keeps the job's name in brackets.
echo "$info" | grep -Eq '^Title: *\(?Terravex\)?$' || fail "the document is not titled Terravex: $info"

# The page at 300 dots per inch, as it was printed: the state lines in the road colour (100, 100, 0) within the
# square map area at the top of the page, nothing of that colour below it.
pdftoppm -r 300 -png -singlefile "$pdf" "$work/page" || fail "pdftoppm cannot draw the page"
size=$(identify -format '%wx%h' "$work/page.png")
[[ "$size" =~ ^24(79|80)x35(08|09)$ ]] || fail "the page drew at $size, not 2480 x 3508"
pixels_of() {
  convert "$work/page.png" -crop "$2" +repage -fuzz 20% -fill '#ff0000' -opaque "$1" \
    -fill '#000000' +opaque '#ff0000' -format '%[fx:round(mean.r*w*h)]' info: 2> /dev/null
}
in_map=$(pixels_of 'rgb(100,100,0)' 2480x2480+0+0)
below=$(pixels_of 'rgb(100,100,0)' 2480x1000+0+2500)
# The title "Terravex -United States" in black, centred at the top of the map area.
title=$(pixels_of black 1500x90+480+0)
[ -n "${TERRAVEX_CUPS_KEEP:-}" ] && cp "$pdf" "$work/page.png" "$TERRAVEX_CUPS_KEEP/"
[ "${in_map:-0}" -gt 6000 ] || fail "only ${in_map:-no} road pixels in the map area"
[ "${below:-1}" -eq 0 ] || fail "${below:-some} road pixels below the map area"
[ "${title:-0}" -gt 2000 ] || fail "no title at the top of the page (${title:-no} black pixels)"
[ -n "${TERRAVEX_CUPS_KEEP:-}" ] && cp "$pdf" "$work/page.png" "$TERRAVEX_CUPS_KEEP/"

# The document Terravex handed to the queue (kept in the spool): the title, the legend's and
# the scale's texts are text in it, and no picture of it or of the queue's PDF is JPEG. (The
# queue's own PDF went through PostScript, whose fonts keep no text to search.)
document=$(find "$work/spool" -maxdepth 1 -name 'd*-001' | sort | head -n 1)
[ -n "$document" ] || fail "the spool kept no document of the job"
text=$(pdftotext -layout "$document" - 2> /dev/null) || fail "pdftotext cannot read the document"
for word in "Terravex -United States" "Map Legend" Cities Capitals Neighbours "Map Scale" miles; do
  grep -qF "$word" <<< "$text" || fail "\"$word\" is not text of the document: $text"
done
for file in "$document" "$pdf"; do
  images=$(pdfimages -list "$file" 2> /dev/null | tail -n +3)
  [ -n "$images" ] || fail "no pictures in $file"
  awk '$9 == "jpeg" || $9 == "jp2" { found = 1 } END { exit !found }' <<< "$images" &&
    fail "JPEG pictures in $file: $images"
done

# A queue that refuses jobs, then one that goes while a page is drawn: each job ends with a
# message naming the printer, and the program goes on.
cupsreject "$queue" || fail "cupsreject failed"
run ARefusedJobIsNamedAndTheProgramGoesOn || fail "a refused job was not reported"
cupsaccept "$queue" || fail "cupsaccept failed"
run APrinterThatGoesIsNamedAndTheProgramGoesOn || fail "a printer that went was not reported"
echo "cups: passed ($in_map road pixels on the A4 page of $pdf)"
