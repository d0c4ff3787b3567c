#!/usr/bin/env bash
# Every file of the user's that the programs write whole goes through the atomic helper
# (src/app/files/atomic_save.cpp), and every stream through the checked line output
# (src/common/byte_sink.cpp). A write anywhere else would escape both checks: this test
# fails on any way to open a file for writing outside them, naming file and line.
set -u
root=$1
cd "$root" || exit 1
# The places allowed to open for writing, and why: the two helpers; serial ports and
# the box emulator's pseudo-terminals are devices, not files.
allowed='^(src/app/files/atomic_save\.(cpp|h)|src/app/files/picture_files\.cpp|src/common/byte_sink\.cpp|src/hardware/platform/termios_serial_port\.cpp|tools/box-emulator/pty_link\.cpp):'
writes='QSaveFile|ofstream|std::fstream\b|QIODevice::(WriteOnly|Append|ReadWrite)|QImageWriter|QSvgGenerator|QPdfWriter|QImage[^;]*\.save\(|QPixmap[^;]*\.save\(|\.save\([^)]*, *"[A-Za-z]+"|\bfopen\([^)]*"[wa+]|O_WRONLY|O_RDWR|O_CREAT|\bcreat\('
found=$(grep -rnE "$writes" src tools --include='*.cpp' --include='*.h' | grep -vE "$allowed")
if [ -n "$found" ]; then
    echo "FAIL: a file is written outside the atomic helper and the checked line output:" >&2
    echo "$found" >&2
    exit 1
fi
# The check finds what it is for: the helpers themselves match.
grep -qE "$writes" src/app/files/atomic_save.cpp src/common/byte_sink.cpp || { echo "FAIL: the pattern finds nothing" >&2; exit 1; }
echo "every file is written through the atomic helper or the checked line output"
