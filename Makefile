# The two set-up commands of README.md, plus on-demand targets.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench bench-words bench-reading-order bench-code-pages bench-text-files bench-accents bench-rtl bench-enclosed-signs bench-page-panel bench-cores bench-markdown package atspi-check clean test-asan fuzz-build fuzz-smoke fuzz format

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

run: build
	./$(BUILD)/bin/quillory

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/run.sh $(BUILD)

# Only the word F1 of R's manuals with words split at line ends joined (the last part of `make bench`).
bench-words: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/split_words.py $(BUILD)

# Only the reading order of multi-column pages beside pdftotext and mutool.
bench-reading-order: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/reading_order/similarity.py $(BUILD)

# Only Cyrillic that fonts of an 8-bit code page give as Latin-1: Russian dictionary words in such documents, and
# the Latin-script documents and corpus files whose text changes.
bench-code-pages: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/code_pages.py $(BUILD)

# Only the text files of 5,000 small PDFs with quillory-extract --output-dir beside pdftotext and mutool (the last
# part of `make bench`).
bench-text-files: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/text_files.py $(BUILD)

# Only the letters with a combining mark set apart from their word in TeX Live's documentation (the last part of
# `make bench`).
bench-accents: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/accented_words.py $(BUILD)

# Only the PDFium engine against mutool on R's manuals with the idle share of each core (part of `make bench`).
bench-cores: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/core_idle.py $(BUILD)

# Only the right-to-left words of texlive-lang-arabic's documentation that the corpus does not hold, beside pdftotext
# and mutool (part of `make bench`).
bench-rtl: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/rtl_words.py $(BUILD)

# Only the letters drawn inside a large circle in TeX Live's documentation, in both engines (part of `make bench`).
bench-enclosed-signs: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/enclosed_signs.py $(BUILD)

# Only the Markdown of made documents and R's manuals scored against their structure, beside pdf2md (part of
# `make bench`).
bench-markdown: build
	@./scripts/install-deps.sh bench/packages.txt
	./bench/markdown/markdown_bench.py $(BUILD)

# Only the page panel on R's reference manual: caret to page drawn, and its memory (part of `make bench`).
bench-page-panel: build
	@./scripts/install-deps.sh bench/packages.txt
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/page_panel_benchmark $(BUILD)/bin /usr/share/R/doc/manual/refman.pdf time
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/page_panel_benchmark $(BUILD)/bin /usr/share/R/doc/manual/refman.pdf walk-without
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/page_panel_benchmark $(BUILD)/bin /usr/share/R/doc/manual/refman.pdf walk-with

# The Debian package, built in $(BUILD) with CPack and checked, by our own checks and by Debian's lintian, which
# fails it on any error or warning (what it reports by design is overridden in packaging/quillory.lintian-overrides).
package: build
	@./scripts/install-deps.sh packaging/packages.txt
	rm -f $(BUILD)/quillory_*.deb
	cd $(BUILD) && cpack -G DEB
	./packaging/check-deb.sh $(BUILD)/quillory_*.deb
	lintian --fail-on error,warning --display-info $(BUILD)/quillory_*.deb

# The main window as screen readers meet it, through the AT-SPI bus of a session of its own under a virtual X server,
# in English and in German: menus, buttons and editor with their names, and menu items activated through the bus.
# The offscreen accessibility test of `make test` walks every window; this one proves the real bus sees the same.
atspi-check: build
	@./scripts/install-deps.sh tests/atspi/packages.txt
	xvfb-run -a dbus-run-session -- /usr/bin/python3 tests/atspi/check_atspi.py $(BUILD)/bin/quillory

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer. Any report fails the test
# that caused it: undefined behaviour aborts like a memory error does.
ASAN_BUILD ?= build-asan
# intercept_tls_get_addr=0: the leak checker of GCC 12's runtime misreads the dynamic TLS of libraries loaded
# with dlopen on this glibc (libjpeg's, once the PDF library decodes a JPEG) and crashes in its tracer; a known
# fault of the runtime (google/sanitizers#1322). Leaks are still found; only that TLS is not scanned.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) -- --no-print-directory
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang; see fuzz/README.md.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_inifile fuzz_language_lines fuzz_language_codes fuzz_update_answer fuzz_unscramble \
	fuzz_text_rules fuzz_pdfium

fuzz-build: deps
	@./scripts/install-deps.sh fuzz/packages.txt
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS) -- --no-print-directory

# Every target for FUZZ_SECONDS from its seeds; new inputs go to a scratch folder, the seeds stay as they are.
fuzz-smoke: fuzz-build
	@./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Rewrites the C and C++ files as .clang-format says.
format: deps
	@./scripts/format.sh

clean:
	rm -rf $(BUILD)
