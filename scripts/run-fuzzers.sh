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
  TARGETS=(fuzz_sms_record fuzz_reply_parsers fuzz_unsolicited_lines fuzz_sms_text
           fuzz_settings fuzz_pppd_log fuzz_option_files fuzz_skin_file fuzz_remote_request)
fi

# The pure core the targets exercise: parsers, decoders, encoders.
SOURCES=(
  src/core/card/byte_scan.cpp
  src/core/card/status_replies.cpp
  src/core/card/sms_replies.cpp
  src/core/card/pin_replies.cpp
  src/core/card/call_lines.cpp
  src/core/card/unsolicited_lines.cpp
  src/core/card/sms_record_parser.cpp
  src/core/card/sms_text.cpp
  src/core/store/sms_spool_slot.cpp
  src/core/card/sms_send_block.cpp
  src/core/platform/text_codec.cpp
  src/core/platform/debug.cpp
  src/core/platform/regular_file.cpp
  src/core/settings/ini_document.cpp
  src/core/settings/settings_conversions.cpp
  src/core/settings/config_file.cpp
  src/core/settings/settings_store.cpp
  src/core/dialup/pppd_log_parser.cpp
  src/core/dialup/option_words.cpp
  src/core/dialup/entry_file_format.cpp
  src/core/remote/remote_command.cpp
)
# The skin readers go through Qt: built against its headers, linked only
# into the targets that need them, and left out where Qt's .pc files are.
QT_SOURCES=(src/gui/skin/skin_form.cpp src/gui/skin/skin_look.cpp src/gui/skin/skin_prerender.cpp
            src/gui/skin/skin_tip.cpp src/gui/skin/cjk_font.cpp src/gui/skin/translation.cpp
            src/core/platform/translate.cpp src/gui/shell/regular_file_qt.cpp)
QT_TARGETS=(fuzz_skin_file)
QT_MODULES="Qt6Widgets Qt6Svg"
FLAGS=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=all -I "$ROOT/src")

mkdir -p "$OUT/obj" "$OUT/bin" "$OUT/logs"
# What outside libraries keep until exit (fontconfig's patterns) is no leak of ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0}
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

qt_objects=()
if pkg-config --exists $QT_MODULES 2>/dev/null; then
  read -r -a QT_CFLAGS <<<"$(pkg-config --cflags $QT_MODULES) -fPIC"
  read -r -a QT_LIBS <<<"$(pkg-config --libs $QT_MODULES)"
  for src in "${QT_SOURCES[@]}"; do
    obj="$OUT/obj/$(basename "${src%.cpp}").o"
    if [ ! -f "$obj" ] || [ "$ROOT/$src" -nt "$obj" ]; then
      "$CXX" "${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" \
        "${QT_CFLAGS[@]}" -c "$ROOT/$src" -o "$obj"
    fi
    qt_objects+=("$obj")
  done
else
  echo "run-fuzzers: no Qt 6 development files; the skin targets are left out." >&2
  TARGETS=($(printf '%s\n' "${TARGETS[@]}" | grep -vxF -f <(printf '%s\n' "${QT_TARGETS[@]}") || true))
fi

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
seed fuzz_settings installed '[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\nskin_path=\xe7\xbb\x8f\xe5\x85\xb8\nring_path=/p/sound/ring/ring.wav\nsms_path=/p/sound/sms/sms.wav\nMinSignalVar=5\nCheckSignalVar=3\nUsbIds=12d1:1001, 05c6:6000\nPort=/dev/ttyS0\n\n[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\nEntryName=NB-3150\nUserName=card\nPhoneNumber=#777\nDeviceType=modem\nDeviceName="LUMO \\"x\\"\\n"\nUserPassword=card\n'
seed fuzz_pppd_log dial 'nb3150: port opened\nSerial connection established.\nUsing interface ppp0\nConnect: ppp0 <--> /dev/ttyS0\nCHAP authentication succeeded\nlocal  IP address 10.0.0.2\nremote IP address 10.0.0.1\nRemote message: Welcome\n'
seed fuzz_option_files entry '#: local-number "#777"\n#: device-type "modem"\n#: device-name "LUMO CDMA2000 1x Voice Fax Modem"\n#: device "/dev/ttyS0"\n#: options 0x00000218\n#: protocols 4\n#: framing 1\n"/dev/ttyS0"\n115200\nnoauth\n#: own-options\nmtu 1500\n'
seed fuzz_remote_request send 'send-sms 13800138000 \xe4\xbd\xa0\xe5\xa5\xbd\\n\\tok\n'
seed fuzz_remote_request dial 'dial #777\n'
seed fuzz_remote_request reply '0\nsignal 31\n'
# Inputs that once found a fault, kept as seeds.
for kept in "$ROOT"/tests/fuzz/seeds/*/*; do
  [ -f "$kept" ] || continue
  target=$(basename "$(dirname "$kept")")
  mkdir -p "$OUT/corpus/$target"
  cp -n "$kept" "$OUT/corpus/$target/"
done
n=0
for skin in "$ROOT"/data/skin/*/main.000 "$ROOT/src/gui/skin/plain_skin.json"; do
  n=$((n + 1))
  mkdir -p "$OUT/corpus/fuzz_skin_file"
  [ -f "$skin" ] && cp -n "$skin" "$OUT/corpus/fuzz_skin_file/shipped$n"
done
seed fuzz_option_files values '\x08\x00\x02\x18#777\x00modem\x00LUMO "x"\x00/dev/ttyS0\x00card\x00p\\a"ss'

status=0
for target in "${TARGETS[@]}"; do
  extra=()
  max_len=512
  case " ${QT_TARGETS[*]} " in
    *" $target "*) extra=("${QT_CFLAGS[@]}" "${qt_objects[@]}" "${QT_LIBS[@]}"); max_len=32768 ;;
  esac
  case $target in fuzz_settings|fuzz_pppd_log|fuzz_option_files|fuzz_remote_request) max_len=4096 ;; esac
  "$CXX" "${FLAGS[@]}" "$ROOT/tests/fuzz/$target.cpp" "${objects[@]}" "${extra[@]}" -o "$OUT/bin/$target"
  mkdir -p "$OUT/corpus/$target" "$OUT/crashes/$target"
  log="$OUT/logs/$target.log"
  echo "run-fuzzers: $target for ${SECONDS_EACH}s (log: $log)"
  if ! "$OUT/bin/$target" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 \
         -print_final_stats=1 -artifact_prefix="$OUT/crashes/$target/" \
         "$OUT/corpus/$target" >"$log" 2>&1; then
    echo "run-fuzzers: $target FAILED" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  grep -E 'DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$log" || true
done
exit $status
