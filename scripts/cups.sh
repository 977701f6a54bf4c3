# A private CUPS server with a PDF printer (cups-pdf) as its default queue, for tests and
# benchmarks. Source it after lib.sh. It leaves the system's own CUPS set-up alone, apart from
# the cups-pdf settings file of our queue, which cups-pdf only looks for in /etc/cups.

CUPS_QUEUE=TyporamaPDF
# cups-pdf reads its settings from a file named after the instance; one per run, so that runs in
# other checkouts at the same time neither redirect nor delete ours.
CUPS_PDF_INSTANCE=typorama$$

# start_cups DIR: sets CUPS_SERVER, CUPSD_PID and TYPORAMA_PDF_OUT.
start_cups() {
    local dir=$1
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,pdf-out,pdf-spool}
    chmod 755 "$dir" "$dir/pdf-out"
    chmod 1777 "$dir/pdf-spool"
    local sock="$dir/cups.sock"
    cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
MaxLogSize 0
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
# A queue under this policy asks for a password that nobody can give (tests of a declined request).
<Policy password>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>
    AuthType Basic
    Require user typorama-nobody
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
FileDevice No
Sandboxing Relaxed
SystemGroup root
PeerCred off
CONF
    cat >"/etc/cups/cups-pdf-$CUPS_PDF_INSTANCE.conf" <<CONF
Out $dir/pdf-out
Spool $dir/pdf-spool
Log $dir/log
AnonDirName $dir/pdf-out
UserPrefix
Label 1
CONF
    mkdir -p /run/cups
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    CUPSD_PID=$!
    export CUPS_SERVER="$sock"
    local i
    for i in $(seq 1 100); do
        [ -S "$sock" ] && lpstat -r >/dev/null 2>&1 && break
        kill -0 "$CUPSD_PID" 2>/dev/null || { cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null; die "cupsd did not start"; }
        sleep 0.05
    done
    lpadmin -p "$CUPS_QUEUE" -E -v "cups-pdf:/$CUPS_PDF_INSTANCE" \
        -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo 2>"$dir/log/lpadmin.err" \
        || { cat "$dir/log/lpadmin.err"; die "could not add the PDF printer"; }
    lpadmin -d "$CUPS_QUEUE" || die "could not make the PDF printer the default"
    export TYPORAMA_PDF_OUT="$dir/pdf-out"
    # The same printer on the papers users have, whatever this machine's own paper is.
    add_paper_queue "$dir" TyporamaLetter Letter
    add_paper_queue "$dir" TyporamaA4 A4
    add_paper_queue "$dir" TyporamaLetterMargins Letter 18
    # Papers that the print server folds together, as the PPDs of many drivers make it do.
    add_folded_queue "$dir" TyporamaLetterFolded Letter 18
    add_folded_queue "$dir" TyporamaLetterBorderless Letter 18 borderless-ansia
    add_folded_queue "$dir" TyporamaA4Duplex A4 18 a4-duplex
}

# add_paper_queue DIR QUEUE PAPER [MARGIN]: another queue of the PDF printer whose default paper is
# PAPER (A4 or Letter), from a copy of its PPD. With MARGIN (points), the driver reports that much
# unprintable border on every side of that paper.
add_paper_queue() {
    local dir=$1 queue=$2 paper=$3 margin=${4:-0}
    local ppd="$dir/etc/$queue.ppd"
    sed -E "s/^\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): .*/*Default\1: $paper/" \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$ppd"
    if [ "$margin" != 0 ]; then
        local size
        size=$(sed -nE "s|^\*PaperDimension $paper/[^:]*: \"([0-9.]+) ([0-9.]+)\".*|\1 \2|p" "$ppd")
        [ -n "$size" ] || die "no $paper paper in the PDF printer's PPD"
        set -- $size
        sed -i -E -e "s|^(\*ImageableArea $paper/[^:]*: ).*|\1\"$margin $margin $(($1 - margin)) $(($2 - margin))\"|" \
            -e "s|^\*HWMargins: .*|*HWMargins: $margin $margin $margin $margin|" "$ppd"
    fi
    lpadmin -p "$queue" -E -v "cups-pdf:/$CUPS_PDF_INSTANCE" -P "$ppd" -o pdftops-renderer-default=pdftocairo \
        2>"$dir/log/lpadmin.err" || { cat "$dir/log/lpadmin.err"; die "could not add the $paper printer $queue"; }
}

# add_folded_queue DIR QUEUE PAPER MARGIN [KIND]: another queue of the PDF printer whose default paper
# is PAPER, with MARGIN points of unprintable border on every side of every paper while *HWMargins
# stays at 0, as many drivers write their PPDs. The print server keeps one entry for papers of one
# size that it finds alike (AnsiA and Letter here), so the default paper may have no entry of its
# own. KIND:
#   borderless-ansia  AnsiA keeps no border; listed before Letter, it is the first paper of that size
#   a4-duplex         an A4.Duplex paper without a bottom border, of the exact A4 size
#                     (595.28 x 841.89 pt, as drivers state it), is listed before A4
add_folded_queue() {
    local dir=$1 queue=$2 paper=$3 margin=$4 kind=${5:-}
    local ppd="$dir/etc/$queue.ppd"
    sed -E "s/^\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): .*/*Default\1: $paper/" \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd | awk -v m="$margin" -v kind="$kind" '
        kind == "a4-duplex" && /^\*(PageSize|PageRegion|ImageableArea|PaperDimension) A4\/A4: / {
            value = "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
            if ($1 == "*ImageableArea") value = sprintf("%g 0 %g %g", m, 595.28 - m, 841.89 - m)
            if ($1 == "*PaperDimension") value = "595.28 841.89"
            printf "%s A4.Duplex/A4 Two-sided: \"%s\"\n", $1, value
        }
        /^\*ImageableArea / && !(kind == "borderless-ansia" && $2 ~ /^AnsiA\//) {
            match($0, /"[0-9. ]+"/)
            split(substr($0, RSTART + 1, RLENGTH - 2), box, " ")
            printf "%s\"%g %g %g %g\"\n", substr($0, 1, RSTART - 1), box[1] + m, box[2] + m, box[3] - m, box[4] - m
            next
        }
        { print }' >"$ppd"
    grep -q '^\*HWMargins: 0 0 0 0' "$ppd" || die "the PDF printer's PPD states hardware margins"
    lpadmin -p "$queue" -E -v "cups-pdf:/$CUPS_PDF_INSTANCE" -P "$ppd" -o pdftops-renderer-default=pdftocairo \
        2>"$dir/log/lpadmin.err" || { cat "$dir/log/lpadmin.err"; die "could not add the $paper printer $queue"; }
}

stop_cups() {
    stop_pid "${CUPSD_PID:-}"
    rm -f "/etc/cups/cups-pdf-$CUPS_PDF_INSTANCE.conf"
}
