# make run   - install dependencies, build, start Tavrik
# make test  - install dependencies, build, run every test (X11 ones under Xvfb)
# make bench - build and run the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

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

clean:
	rm -rf $(BUILD)
