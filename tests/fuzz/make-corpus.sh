#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/, one folder per
# target. The seeds are kept in the tree; run this again after changing how a target reads
# its input. Byte strings are in printf's %b notation.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf corpus
mkdir -p corpus/decoder_fuzz corpus/record_fuzz corpus/program_fuzz

emit() { printf '%b' "$1"; }
# The bytes with their length byte before them, in the same notation.
counted() { printf '\\x%02x%s' "$(emit "$1" | wc -c)" "$1"; }

# --- decoder_fuzz: a reading byte, then what the terminal sends -----------------------
# Reading bytes: \x0f 16 bytes per read; \x00 one byte per read; \x13 four bytes per read
# with the escape wait running out between reads; \x2f, \x4f, \x6f 16 bytes per read of
# text in Latin-1, KOI8-R and EUC-JP.
key() { emit "$2$3" >"corpus/decoder_fuzz/$1"; }
key xterm-keys '\x0f' '\e[A\e[B\e[C\e[D\e[H\e[F\eOA\eOB\eOC\eOD\eOH\eOF\e[2~\e[3~\e[5~\e[6~\eOP\eOQ\eOR\eOS\e[15~\e[17~\e[18~\e[19~\e[20~\e[21~\e[23~\e[24~\x7f\r\t'
key xterm-modified-keys '\x00' '\e[1;5D\e[1;5C\e[1;2A\e[1;3B\e[1;5H\e[1;5F\e[2;2~\e[3;5~\e[5;2~\e[6;5~\e[15;2~\e[1;2P\ex\eE'
key linux-console-keys '\x0f' '\e[A\e[B\e[C\e[D\e[1~\e[4~\e[2~\e[3~\e[5~\e[6~\e[[A\e[[B\e[[C\e[[D\e[[E\e[17~\e[24~\x7f\r'
key rxvt-keys '\x0f' '\e[7~\e[8~\e[11~\e[14~\e[a\e[b\eOa\eOd\eOc\e[5$\e[6$\e[3$\e[5^\e[7^\e\e[A\e\eOd\x08'
key screen-tmux-keys '\x13' '\eOA\eOB\e[1~\e[4~\eOP\e[15~\e[1;5D\e[1;5C\e[2;2~\e\e'
key sgr-mouse '\x0f' '\e[<0;10;5M\e[<0;10;5m\e[<32;11;6M\e[<35;40;12M\e[<2;1;1M\e[<2;1;1m\e[<1;80;25M\e[<64;5;5M\e[<65;5;5M\e[<0;223;95M'
key x10-mouse '\x00' '\e[M *%\e[M#*%\e[MC+&\e[M" !\e[M`!!\e[M \xff\xff'
key rxvt-mouse '\x0f' '\e[32;10;5M\e[35;10;5M\e[34;1;1M\e[64;5;5M'
key utf8-text '\x0f' 'Gr\xc3\xbc\xc3\x9fe \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1 \xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5\xe6\x9c\xac \xc2\xbd \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 \xf0\x9f\x8e\xae \xed\xa0\x80 \xc0\xaf\r'
key latin1-text '\x2f' 'Gr\xfc\xdfe \xe9t\xe9 \xa3 \xb0 \x9b\x1b[A\x1b\xe9\xbe\r'
key koi8r-text '\x4f' '\xf0\xd2\xc9\xd7\xc5\xd4 \x80\x81\x9c\x9f \x1b[B\xc1\r'
key eucjp-text '\x6f' '\xa6\xc1\xa1\xeb \xa4\xa2\xa4\xa4 \xa6\x1b[C\x8e\xb1\r'
key terminal-replies '\x0f' '\e[25;80R\e[?1;2c\e]11;rgb:0000/0000/0000\e\\\e]10;rgb:ffff/ffff/ffff\a\eP1$r0m\e\\\e_x\e\\\e[I\e[O\e[200~12\e[201~'
key broken-sequences '\x00' '\e[1\r2~\e[\x18A\eO\x7fB\e[12;\e[A\e\e\e'
key control-keys '\x0f' '\x00\x01\x04\x05\x06\x07\x11\x13\x16\x18\x19\x1a\x1c\x1d\x1e\x1f'

# --- record_fuzz: the bytes of CONFIG.AD1 ------------------------------------------------
name='EUROPE.SC1  '
other='0123456789'
words='\x40\x9c\x20\x4e\x14\x00'
tail='\x00\x00A&SD keeps these bytes as it likes'
rec() { emit "$2" >"corpus/record_fuzz/$1"; }
rec empty ''
rec name-only "$name"
rec ends-inside-high-half "$name$other$words\x00"
rec whole-fields "$name$other$words\x00\x00"
rec with-tail "$name$other$words$tail"
rec zero-words "$name$other\x00\x00\x00\x00\x00\x00\x00\x00"

# --- program_fuzz: the directory, the reading and the terminal's bytes -------------------
# See program_fuzz.cpp for the layout. Entry kinds: \x00 .SC1, \x01 .DY1, \x02 .sc1,
# \x03 .dy1; +\x04 the name before, +\x08 a directory, +\x10 four size bytes, +\x20 a text.
record="$name$other$words\x00\x00"
text='European scenery for A&SD 1.0'
# prog NAME SETTING RECORD ENTRIES READING INPUT
prog() { emit "$2$(counted "$3")$4$5$6" >"corpus/program_fuzz/$1"; }
europe="\x20$(counted EUROPE)\x20\x4e$(counted "$text")\x05\x40\x1f"
hawaii="\x10$(counted HAWAII)\x70\x11\x01\x00\x05\x00\x00"
prog edit-then-start '\x24' "$record" "$europe$hawaii" '\x0f' 'e1000\r2000\r20\r\ry'
prog load-with-keys '\x24' "$record" "$europe$hawaii" '\x0f' 'l\e[B\e[A\r\rn'
prog load-with-sgr-mouse '\x04' "$record" "$europe$hawaii" '\x0f' \
  'l\e[<35;52;7M\e[<0;52;7M\e[<0;52;7m\e[<0;52;7M\e[<0;52;7m\e[<2;1;1M\e[<2;1;1m'
prog load-with-wheel '\x04' "$record" "$europe$hawaii" '\x0f' 'l\e[<65;52;7M\e[<65;52;7M\e[<64;52;7M\r\e'
prog load-cancelled-by-escape '\x02' "$record" "$europe" '\x13' 'l\e[B\el\e\r\e'
prog no-record '\x12' '' "$europe" '\x0f' ''
prog record-is-a-directory '\x18' '' '' '\x0f' '\r'
prog short-lowercase-record '\x0a' "${name}0123" "$europe" '\x00' 'e5\r6\r7\r\e[1\r2~n'
prog editing-keys-tall-screen-no-mouse '\xe2' "$record" "$europe" '\x20' \
  'e123\e[D\e[D\e[3~9\e[2~8\e[H7\e[F\x7f\x134\r99999\r\x08\x08\x08\x08\x0865536\r1\r\e'
# A lower-case extension, a directory, a name too long for DOS, an extension alone, UTF-8,
# a blank, and a size past 2 GB.
odd="\x02$(counted eu)\x10\x00\x0a$(counted dir)\x00$(counted LONGNAMED)\x00\x01"
odd+="\x00$(counted '')\xff\xff\x00$(counted 'Gr\xc3\xbc\xc3\x9fe')\x00\x01"
odd+="\x01$(counted 'a b')\x2a\x00\x14\x00\x00\x00\x80"
prog odd-names-and-x10-mouse '\x07' "$record" "$odd" '\x0f' \
  'l\e[M 4+\e[M#4+\e[M 4,\e[M#4,\e[Mb4,\e[F\r\r\r'
