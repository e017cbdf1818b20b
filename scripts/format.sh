#!/bin/sh
# Formats the project's C and C++ files with clang-format, or with --check fails on the first file that is not
# formatted (make test runs the check).
set -eu
cd "$(dirname "$0")/.."
files=$(find app bench cli core extract fuzz gui i18n ocr online pdfium platform tests \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.inl' \) \
    -not -path 'tests/fixtures/*' -not -path 'fuzz/corpus/*' | sort)
if [ "${1:-}" = "--check" ]; then
    # shellcheck disable=SC2086
    exec clang-format --dry-run -Werror $files
fi
# shellcheck disable=SC2086
clang-format -i $files
