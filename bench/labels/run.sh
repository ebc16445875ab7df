#!/usr/bin/env bash
# Shelf-label job (A4 sheets of 21 labels 63.5 x 38.1 mm: name, price, EAN-13) printed to PDF
# by fr3tool and by gLabels 3 (glabels-3-batch: one run, and in chunks of 48 sheets).
# Prints time, CPU time, peak memory, PDF bytes per label, the ratios fr3tool / gLabels and
# how many barcodes of the fr3tool PDF scan with zbarimg.
# Usage: bench/labels/run.sh [BUILD_DIR]
#   LABEL_COUNTS="1000 10000"   record counts to run
#   GLABELS_SINGLE_MAX=10000    largest count for the one-run gLabels job (it grows fast:
#                               about half an hour and 2.9 GB for 10,000 labels here)
#   DECODE_PAGES_MAX=60         pages scanned per PDF (evenly spread, first and last included)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
fr3tool=${FR3TOOL:-$build/src/report/fr3tool}
counts=${LABEL_COUNTS:-"1000 10000"}
single_max=${GLABELS_SINGLE_MAX:-10000}
decode_max=${DECODE_PAGES_MAX:-60}
chunk=$((48 * 21))
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

[ -x "$fr3tool" ] || { echo "fr3tool not built: $fr3tool" >&2; exit 1; }
command -v glabels-3-batch >/dev/null || { echo "glabels-3-batch missing (Debian package glabels)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME CMD...: runs under /usr/bin/time; sets wall, cpu, peak_kb.
run() {
  local log="$work/$1.log"; shift
  if ! /usr/bin/time -f "TIME %e %U %S %M" -o "$work/time.txt" "$@" >"$log" 2>&1; then
    echo "failed: $*" >&2; tail -20 "$log" >&2; exit 1
  fi
  read -r _ wall user sys peak_kb < <(grep '^TIME' "$work/time.txt")
  cpu=$(echo "$user + $sys" | bc | sed 's/^\./0./')
}

ratio() { echo "scale=4; $1 / $2" | bc | sed 's/^\./0./'; }
mb() { echo "scale=1; $1 / 1024" | bc | sed 's/^\./0./'; }

# decoded PDF CSV PAGES: scans up to decode_max pages; prints "ok/expected".
decoded() {
  local pdf=$1 csv=$2 pages=$3 n=$4 ok=0 expected=0 step
  step=$(( (pages + decode_max - 1) / decode_max ))
  cut -d';' -f2 "$csv" | tail -n +2 | sort -u > "$work/gtins.txt"
  for ((p = 1; p <= pages; p += step)); do
    [ $((p + step)) -gt "$pages" ] && p=$pages
    rm -f "$work"/scan-*.png
    pdftoppm -r 200 -f "$p" -l "$p" -png "$pdf" "$work/scan"
    local on_page=21
    [ "$p" -eq "$pages" ] && on_page=$(( n - (pages - 1) * 21 ))
    expected=$((expected + on_page))
    ok=$((ok + $(zbarimg --quiet "$work"/scan-*.png 2>/dev/null | sed -n 's/^EAN-13://p' | sort -u \
                 | comm -12 - "$work/gtins.txt" | wc -l)))
    [ "$p" -eq "$pages" ] && break
  done
  echo "$ok/$expected"
}

for n in $counts; do
  k=$((n / 1000))k
  csv="$work/labels-$n.csv"
  python3 "$here/make-csv.py" "$n" "$csv"

  run "fr3tool-$n" "$fr3tool" render "$here/shelf-labels.fr3" --data "$csv" --pdf "$work/fr3tool-$n.pdf"
  fr_wall=$wall fr_cpu=$cpu fr_peak=$peak_kb fr_bytes=$(stat -c %s "$work/fr3tool-$n.pdf")
  fr_pages=$(pdfinfo "$work/fr3tool-$n.pdf" | awk '/^Pages:/ {print $2}')
  echo "labels_${k}_fr3tool_seconds: $fr_wall"
  echo "labels_${k}_fr3tool_cpu_seconds: $fr_cpu"
  echo "labels_${k}_fr3tool_peak_mb: $(mb "$fr_peak")"
  echo "labels_${k}_fr3tool_pages: $fr_pages"
  echo "labels_${k}_fr3tool_pdf_kb_per_label: $(echo "scale=3; $fr_bytes / $n / 1024" | bc | sed 's/^\./0./')"
  echo "labels_${k}_barcodes_decoded: $(decoded "$work/fr3tool-$n.pdf" "$csv" "$fr_pages" "$n")"

  # gLabels reads its merge file from the document: one copy of the job per data file.
  job() { sed "s|src=\"labels.csv\"|src=\"$1\"|" "$here/shelf-labels.glabels" > "$2"; }

  if [ "$n" -le "$single_max" ]; then
    job "$csv" "$work/job.glabels"
    run "glabels-$n" glabels-3-batch -o "$work/glabels-$n.pdf" "$work/job.glabels"
    gl_bytes=$(stat -c %s "$work/glabels-$n.pdf")
    echo "labels_${k}_glabels_seconds: $wall"
    echo "labels_${k}_glabels_cpu_seconds: $cpu"
    echo "labels_${k}_glabels_peak_mb: $(mb "$peak_kb")"
    echo "labels_${k}_glabels_pdf_kb_per_label: $(echo "scale=3; $gl_bytes / $n / 1024" | bc | sed 's/^\./0./')"
    echo "labels_${k}_ratio_vs_glabels: $(ratio "$fr_wall" "$wall")"
    echo "labels_${k}_cpu_ratio_vs_glabels: $(ratio "$fr_cpu" "$cpu")"
  fi

  # Chunks of 48 sheets, one gLabels run each, one after the other.
  tail -n +2 "$csv" | split -l "$chunk" -d -a 3 - "$work/chunk-"
  c_wall=0 c_cpu=0 c_peak=0 c_bytes=0
  for part in "$work"/chunk-[0-9][0-9][0-9]; do
    { head -1 "$csv"; cat "$part"; } > "$part.csv"
    job "$part.csv" "$part.glabels"
    run "glabels-chunk" glabels-3-batch -o "$part.pdf" "$part.glabels"
    c_wall=$(echo "$c_wall + $wall" | bc); c_cpu=$(echo "$c_cpu + $cpu" | bc | sed 's/^\./0./')
    [ "$peak_kb" -gt "$c_peak" ] && c_peak=$peak_kb
    c_bytes=$((c_bytes + $(stat -c %s "$part.pdf")))
  done
  echo "labels_${k}_glabels_chunked_seconds: $c_wall"
  echo "labels_${k}_glabels_chunked_cpu_seconds: $c_cpu"
  echo "labels_${k}_glabels_chunked_peak_mb: $(mb "$c_peak")"
  echo "labels_${k}_glabels_chunked_pdf_kb_per_label: $(echo "scale=3; $c_bytes / $n / 1024" | bc | sed 's/^\./0./')"
  echo "labels_${k}_ratio_vs_glabels_chunked: $(ratio "$fr_wall" "$c_wall")"
  echo "labels_${k}_cpu_ratio_vs_glabels_chunked: $(ratio "$fr_cpu" "$c_cpu")"
done
