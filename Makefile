# The two set-up commands of README.md, plus on-demand targets.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench package clean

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

# The Debian package, built in $(BUILD) with CPack and checked.
package: build
	@./scripts/install-deps.sh packaging/packages.txt
	rm -f $(BUILD)/quillory_*.deb
	cd $(BUILD) && cpack -G DEB
	./packaging/check-deb.sh $(BUILD)/quillory_*.deb

clean:
	rm -rf $(BUILD)
