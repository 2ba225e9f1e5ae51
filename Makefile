# keldar: every target does its own set-up on a fresh Debian machine.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize

.PHONY: all deps deps-program build test test-format test-plain test-sanitize test-hardened \
  test-fuzz test-package fuzz fuzz-run install uninstall run bench clean

all: build

# What the tests need; deps-program, only what the program needs.
deps:
	@scripts/install-deps.sh
deps-program:
	@scripts/install-deps.sh program

# The build for users, which make run starts and make install copies: only the program.
# A fresh build directory is configured without the tests (no GoogleTest, no libvterm);
# one that make test-plain made its own keeps its tests, and there every warning is an
# error, here none is.
build: deps-program
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
	cmake --build $(BUILD) -j $(JOBS) --target keldar

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15

# The formatting check, the whole suite once as built for users and once under ASan and
# UBSan (the layer, install and man page checks are among its tests), keldar built as a
# distribution builds it; then a short run of each fuzz target, and the Debian package built
# and checked by lintian. Each step fails when what it needs cannot be had: no check is left
# out.
test: test-format test-plain test-sanitize test-hardened test-fuzz test-package

test-format:
	@scripts/check-format.sh

# The project's own checks: every warning is an error here, and in the builds below.
test-plain: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDAR_WERROR=ON -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKELDAR_SANITIZE=ON -DKELDAR_WERROR=ON \
	  -DBUILD_TESTING=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# keldar as Debian packages build it: Release (-O3) with the distribution's hardening flags,
# every warning an error, so that such a build stays clean. Only the program is built: the
# tests already build twice above.
HARDENED_BUILD ?= build-hardened
test-hardened: deps
	cmake -S . -B $(HARDENED_BUILD) -DCMAKE_BUILD_TYPE=Release -DKELDAR_WERROR=ON -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(HARDENED_BUILD) -j $(JOBS) --target keldar

# make test's part: the fuzz targets, FUZZ_SECONDS each.
test-fuzz: fuzz

# The Debian package of a copy of the tree, built without its tests (they ran above).
test-package: deps
	@scripts/install-deps.sh package
	@scripts/check-package.sh

# Installs clang and libFuzzer where it can (a working clang++ without them will do), then
# builds and runs the fuzz targets; fails when clang++ cannot build them.
fuzz: deps
	@scripts/install-deps.sh fuzz || $(FUZZ_PROBE)
	@$(FUZZ_PROBE) || { echo "clang++ cannot build a libFuzzer target with ASan and UBSan:" \
	  "install clang and libclang-rt-dev of one version" >&2; exit 1; }
	@$(MAKE) --no-print-directory fuzz-run

# Each target runs FUZZ_SECONDS on its corpus in the build directory: the seeds of
# tests/fuzz/corpus/ are copied there and it grows there. The paths are absolute because
# the targets that run the program change their working directory.
FUZZ_TARGETS = decoder_fuzz record_fuzz program_fuzz
FUZZ_DIR = $(abspath $(FUZZ_BUILD))
FUZZ_PROBE = printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  | clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1

fuzz-run:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDAR_FUZZ=ON \
	  -DKELDAR_WERROR=ON -DBUILD_TESTING=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for target in $(FUZZ_TARGETS); do \
	  corpus=$(FUZZ_DIR)/corpus/$$target; \
	  mkdir -p $$corpus && cp -R tests/fuzz/corpus/$$target/. $$corpus/ || exit 1; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/tests/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	    -artifact_prefix=$(FUZZ_DIR)/$$target- $$corpus >$(FUZZ_DIR)/$$target.log 2>&1 \
	    || { tail -n 40 $(FUZZ_DIR)/$$target.log; exit 1; }; \
	  grep -E '^#[0-9]+[[:space:]]+DONE' $(FUZZ_DIR)/$$target.log; \
	done

# Installs what make build made (bin/keldar, its man page and its bash completion) under
# PREFIX, below DESTDIR when that is set (for packaging). It builds first only when nothing
# is built, and never as root in a tree that another user owns: there it says to run make
# build first. What cmake --install notes in the build directory goes to the tree's owner.
PREFIX ?= /usr/local
TREE_OWNER = $(shell stat -c %u .)
install:
	@if [ ! -x $(BUILD)/keldar ]; then \
	  if [ "$$(id -u)" -eq 0 ] && [ "$(TREE_OWNER)" -ne 0 ]; then \
	    echo "make install: nothing is built; as $$(stat -c %U .), run make build first," \
	      "then sudo make install" >&2; \
	    exit 1; \
	  fi; \
	  $(MAKE) --no-print-directory build; \
	fi
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ "$$(id -u)" -eq 0 ] && [ "$(TREE_OWNER)" -ne 0 ]; then \
	  chown --reference=. $(BUILD)/install_manifest.txt; fi

# Removes what make install put under PREFIX (and DESTDIR): the same three files.
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/keldar" "$(DESTDIR)$(PREFIX)/share/man/man1/keldar.1" \
	  "$(DESTDIR)$(PREFIX)/share/bash-completion/completions/keldar"

# Builds keldar and starts it in a fresh scratch copy of the sample simulator directory,
# removed when keldar ends.
run: build
	@scripts/run-sample.sh $(BUILD)/keldar

# Speed figures of keldar, each beside its floor (bench/floors/), dialog, whiptail, find or
# what the screen needs, measured in the same run; fails when a bound is missed. Not part
# of the tests: the figures depend on the machine. BENCH_ARGS="--only keys" runs one group.
BENCH_ARGS ?=
bench: deps
	@scripts/install-deps.sh dialog whiptail
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS) --target keldar keldar_bench
	$(BUILD)/bench/keldar_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(HARDENED_BUILD)
