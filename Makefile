# Huewick: `make run` builds and starts the app, `make test` builds and runs every test headless.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

.PHONY: all deps configure build run test package format lint lint-format lint-build lint-tidy bench test-asan fuzz stress clean

all: build

# Every package of every group (scripts/debian-packages.txt). Each target below installs only
# the groups it needs: DEPS, which a target sets for itself and its prerequisites.
DEPS ?=
deps:
	@scripts/install-deps all

# Configured on every run (a second or so): a build folder that `make run` set up before the
# test packages were there picks up the tests once they are.
configure:
	@scripts/install-deps $(DEPS)
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A first run needs only the packages that build the two programs, and builds only those.
run:
	@scripts/install-deps
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target programs
	@if [ -x $(BUILD)/src/ui/huewick ]; then exec $(BUILD)/src/ui/huewick; \
	else exec $(BUILD)/src/cli/huewick-cli palette '#6E56CF'; fi

test: DEPS = test
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package huewick_<version>_<arch>.deb, in this folder: a build of its own for /usr,
# with Debian's hardening flags, without tests or benchmarks.
PACKAGE_BUILD ?= build-package
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	@scripts/install-deps package
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DBUILD_TESTING=OFF -DHUEWICK_BUILD_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/huewick_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	rm -f huewick_*.deb && cp $(PACKAGE_BUILD)/huewick_*.deb .
	@ls huewick_*.deb

# Formatting, warnings and static analysis. `make format` applies .clang-format to every C++ file
# of ours; `make lint` checks that (lint-format), builds all our targets with warnings as errors
# in a build folder of its own (lint-build) and runs clang-tidy with the checks of .clang-tidy
# over every source in that build's compile database (lint-tidy). TIDY_BUILD names another
# configured build folder whose database to use (CI passes its test build).
# src/color/unicodealnum.cpp is left as scripts/gen-unicode-alnum.py writes it, so that running the
# generator again gives the same file.
CXX_SOURCES = $(shell find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) \
	! -path src/color/unicodealnum.cpp | sort)
LINT_BUILD ?= build-lint
format:
	@scripts/install-deps lint
	@clang-format -i $(CXX_SOURCES)
	@echo "format: $(words $(CXX_SOURCES)) C++ files formatted"

lint: lint-format lint-build lint-tidy

lint-format:
	@scripts/install-deps lint
	@clang-format --dry-run --Werror $(CXX_SOURCES)
	@echo "lint-format: $(words $(CXX_SOURCES)) C++ files, all formatted"

lint-build:
	@scripts/install-deps
	cmake -S . -B $(LINT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEWICK_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(LINT_BUILD) -j $(JOBS)

# The tests' sources are in the database only where GoogleTest is installed (the test group).
TIDY_BUILD ?= $(LINT_BUILD)
lint-tidy:
	@scripts/install-deps lint test
	cmake -S . -B $(TIDY_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEWICK_WERROR=ON $(CMAKE_FLAGS)
	scripts/lint-tidy $(TIDY_BUILD) $(JOBS)

bench: DEPS = bench
bench: build
	$(BUILD)/bench/huewick-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(STRESS_BUILD) $(PACKAGE_BUILD) $(LINT_BUILD)

# Reliability checks (README, "Reliability"). Each uses a build folder of its own.
FUZZ_BUILD ?= build-fuzz
STRESS_BUILD ?= build-stress
FUZZ_SECONDS ?= 60
# Leak checking is on and needs no suppressions: no test leaks, in our code or in Qt's.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# libFuzzer targets (clang, ASan, UBSan), each run for FUZZ_SECONDS; fails on any finding.
fuzz:
	@scripts/install-deps fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUILD=$(CURDIR)/$(FUZZ_BUILD) fuzz/run-fuzzers

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer. Configured on every
# run, so that layers and test folders added since the last run are picked up.
test-asan:
	@scripts/install-deps test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEWICK_SANITIZE=ON \
		-DHUEWICK_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

$(STRESS_BUILD)/build.ninja:
	@scripts/install-deps test
	cmake -S . -B $(STRESS_BUILD) -G Ninja -DHUEWICK_BUILD_GUI=OFF -DHUEWICK_BUILD_BENCH=OFF \
		-DBUILD_TESTING=OFF $(CMAKE_FLAGS)

# The saved-palette file under concurrent, killed, full-disk and unwritable saves of huewick-cli.
stress: $(STRESS_BUILD)/build.ninja
	cmake --build $(STRESS_BUILD) -j $(JOBS) --target huewick-cli
	python3 tests/stress/stress.py --cli $(STRESS_BUILD)/src/cli/huewick-cli
