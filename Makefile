# make run   - install dependencies, build, start Tavrik
# make test  - install dependencies, build, run every test (X11 ones under Xvfb)
# make bench - build and run the benchmarks
# make test-asan - build in build-asan with AddressSanitizer and UBSan and run
#                  the tests of ASAN_LABELS there (ASAN_LABELS=all: every test)
# make fuzz  - build the libFuzzer targets in build-fuzz (clang) and run each
#              for FUZZ_SECONDS (FUZZ_SEED=n: the same inputs each run)
BUILD ?= build
JOBS ?= $(shell nproc)
ASAN_BUILD ?= build-asan
# The parsers, peers and stores: the tests of the folders below the windows
# (not widgets, platform, capture, ui, app), which would double the build.
ASAN_LABELS ?= ^tests-(base|device|cloud|dispatch|robustness|fuzz)$$
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=
# More cmake arguments for the first configuration of $(BUILD), e.g.
# CMAKE_ARGS=-DTAVRIK_DEBUG_INFO=-g1 (line tables only; CI uses it).
CMAKE_ARGS ?=

.PHONY: all deps build run test bench clean test-asan fuzz

all: build

deps:
	bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tavrik

test: build
	bash scripts/run-tests $(BUILD)

bench: deps
	cmake -S . -B $(BUILD) -DTAVRIK_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/run-bench $(BUILD)

# The sanitizer run takes one test per processor (not the runner's two):
# under the sanitizers the tests need their processor time for the bounds
# on event-loop waits.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
	  -DTAVRIK_SANITIZE=address,undefined
	bash scripts/build-labelled $(ASAN_BUILD) '$(ASAN_LABELS)' $(JOBS)
	if [ '$(ASAN_LABELS)' = all ]; then TEST_JOBS=$$(nproc) bash scripts/run-tests $(ASAN_BUILD); \
	else TEST_JOBS=$$(nproc) bash scripts/run-tests $(ASAN_BUILD) -L '$(ASAN_LABELS)' -LE '^x11$$'; fi

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DTAVRIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_SEED)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
