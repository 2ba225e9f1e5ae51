# keldar: every target does its own set-up on a fresh Debian machine.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize

.PHONY: all deps build test test-format test-plain test-sanitize test-fuzz fuzz run bench clean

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

test-fuzz: deps
	@if command -v clang++ >/dev/null 2>&1; then $(MAKE) --no-print-directory fuzz; \
	else echo "clang++ not found: fuzz targets not built"; fi

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDAR_SANITIZE=ON -DKELDAR_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target decoder_fuzz record_fuzz
	@for target in decoder_fuzz record_fuzz; do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/tests/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=70000 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$target- >$(FUZZ_BUILD)/$$target.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/$$target.log; exit 1; }; \
	  tail -n 1 $(FUZZ_BUILD)/$$target.log; \
	done

# Builds keldar and starts it in a fresh scratch copy of the sample simulator directory.
run: build
	@scripts/run-sample.sh $(BUILD)/keldar

# Speed figures of keldar, each beside dialog, whiptail, find or what the screen needs,
# measured in the same run; fails when a bound is missed. Not part of the tests: the
# figures depend on the machine.
bench: build
	@scripts/install-deps.sh dialog whiptail
	$(BUILD)/bench/keldar_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
