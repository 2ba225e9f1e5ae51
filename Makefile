# keldar: every target does its own set-up on a fresh Debian machine.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize

.PHONY: all deps build test test-format test-plain test-sanitize test-fuzz fuzz fuzz-run run bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15

# The formatting check, the whole suite once as built for users and once under ASan and
# UBSan (the layer check is one of its tests); then a short run of each fuzz target where
# clang is there to build them.
test: test-format test-plain test-sanitize test-fuzz

test-format:
	@scripts/check-format.sh

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKELDAR_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# make test's part: where clang++ with libFuzzer cannot be had, it says so and goes on.
test-fuzz: deps
	@scripts/install-deps.sh fuzz || true
	@if $(FUZZ_PROBE); then $(MAKE) --no-print-directory fuzz-run; \
	else echo "clang++ with its libFuzzer runtime not found: fuzz targets not built"; fi

# Installs clang and libFuzzer where it can (a working clang++ without them will do), then
# builds and runs the fuzz targets.
fuzz: deps
	@scripts/install-deps.sh fuzz || $(FUZZ_PROBE)
	@$(MAKE) --no-print-directory fuzz-run

# Each target runs FUZZ_SECONDS on its corpus in the build directory: the seeds of
# tests/fuzz/corpus/ are copied there and it grows there. The paths are absolute because
# the targets that run the program change their working directory.
FUZZ_TARGETS = decoder_fuzz record_fuzz program_fuzz
FUZZ_DIR = $(abspath $(FUZZ_BUILD))
FUZZ_PROBE = printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  | clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1

fuzz-run:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDAR_FUZZ=ON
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

# Builds keldar and starts it in a fresh scratch copy of the sample simulator directory.
run: build
	@scripts/run-sample.sh $(BUILD)/keldar

# Speed figures of keldar, each beside dialog or find measured in the same run; fails when
# a bound is missed. Not part of the tests: the figures depend on the machine.
bench: build
	@scripts/install-deps.sh dialog
	$(BUILD)/bench/keldar_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
