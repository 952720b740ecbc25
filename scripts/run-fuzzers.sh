#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer and the
# address and undefined-behaviour sanitizers, straight from the core
# sources, and runs each for a while.
#
#   scripts/run-fuzzers.sh OUT_DIR SECONDS [TARGET...]
#
# OUT_DIR receives the objects, the fuzzers, their corpora and logs; the
# corpora are kept between runs. Exit status: 0 clean, 1 a fuzzer found a
# fault (its log and crash file are in OUT_DIR), 77 no clang/libFuzzer.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OUT_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
OUT=$1
SECONDS_EACH=$2
shift 2

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CXX=${FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "run-fuzzers: $CXX not found; skipping." >&2
  exit 77
fi

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(fuzz_sms_record fuzz_reply_parsers fuzz_unsolicited_lines fuzz_sms_text)
fi

# The pure core the targets exercise: parsers, decoders, encoders.
SOURCES=(
  src/services/byte_scan.cpp
  src/services/status_replies.cpp
  src/services/sms_replies.cpp
  src/services/pin_replies.cpp
  src/services/call_lines.cpp
  src/services/unsolicited_lines.cpp
  src/services/sms_record_parser.cpp
  src/services/sms_text.cpp
  src/services/sms_send_block.cpp
  src/platform/text_codec.cpp
)
FLAGS=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=all -I "$ROOT/src")

mkdir -p "$OUT/obj" "$OUT/bin" "$OUT/logs"
objects=()
for src in "${SOURCES[@]}"; do
  obj="$OUT/obj/$(basename "${src%.cpp}").o"
  if [ ! -f "$obj" ] || [ "$ROOT/$src" -nt "$obj" ]; then
    # -fsanitize=fuzzer-no-link: instrument the library without a main.
    "$CXX" "${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" \
      -c "$ROOT/$src" -o "$obj"
  fi
  objects+=("$obj")
done

# Seeds: the card's own answers, so the fuzzers start from real shapes.
seed() {  # seed TARGET NAME PRINTF-FORMAT
  local dir="$OUT/corpus/$1"
  mkdir -p "$dir"
  [ -f "$dir/$2" ] || printf "$3" >"$dir/$2"
}
RECORD='\x07\x04,\x00\x02\x0b13800138000,\x00\x10\x02\x004,\x00\x20\x0c200309291405,\x00\x08\x04\x4f\x60\x59\x7d\r\nOK\r\n'
seed fuzz_sms_record example "$RECORD"
seed fuzz_sms_record after_count '\r\n+SMSC: 1\r\n\r\nOK\r\n'"$RECORD"
seed fuzz_reply_parsers csq '\r\n+CSQ: 31, 99\r\n\r\nOK\r\n'
seed fuzz_reply_parsers vol '\r\n+VOL: 2\r\n\r\nOK\r\n'
seed fuzz_reply_parsers rlock '\r\n+RLOCK: NOLOCK, RUIM is unlocked\r\n\r\nOK\r\n'
seed fuzz_reply_parsers fset '\r\n+FSET:0x204\r\n\r\nOK\r\n'
seed fuzz_reply_parsers smsc '\r\n+SMSC: 3\r\n\r\nOK\r\n'
seed fuzz_reply_parsers smss '\r\n+SMSS: 1\r\n\r\nOK\r\n'
seed fuzz_reply_parsers pin '\r\n+RLOCK:1,PASS,0x9000\r\n\r\nOK\r\n'
seed fuzz_reply_parsers attempts '\r\n+RLOCK:0,PASS,0x9000,PIN REMAIN CNT(3),PUK REMAIN CNT(10)\r\n\r\nOK\r\n'
seed fuzz_reply_parsers calls '\r\nVOICE CALL : BEGIN\r\n\r\nVOICE CALL : END : 000012\r\n'
seed fuzz_unsolicited_lines ring '\r\nRING\r\n\r\nCNI: 13800138000\r\n'
seed fuzz_unsolicited_lines missed '\r\nMISSED_CALL : 1\r\n\r\nSMSR\r\n'
seed fuzz_sms_text ucs2 '4\x4f\x60\x59\x7d\xd8\x3d\xde\x00'
seed fuzz_sms_text gbk '2\xc4\xe3\xba\xc3 ok'

status=0
for target in "${TARGETS[@]}"; do
  "$CXX" "${FLAGS[@]}" "$ROOT/tests/fuzz/$target.cpp" "${objects[@]}" -o "$OUT/bin/$target"
  mkdir -p "$OUT/corpus/$target" "$OUT/crashes/$target"
  log="$OUT/logs/$target.log"
  echo "run-fuzzers: $target for ${SECONDS_EACH}s (log: $log)"
  if ! "$OUT/bin/$target" -max_total_time="$SECONDS_EACH" -max_len=512 -timeout=10 -rss_limit_mb=1024 \
         -print_final_stats=1 -artifact_prefix="$OUT/crashes/$target/" \
         "$OUT/corpus/$target" >"$log" 2>&1; then
    echo "run-fuzzers: $target FAILED" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  grep -E 'DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$log" || true
done
exit $status
