# Merkwerk: `make run` and `make test` do all set-up on a fresh Debian machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# `make test` builds with compiler warnings as errors.
CMAKE_FLAGS ?= -DMERKWERK_WERROR=ON

.PHONY: all deps configure build run test test-sanitize fuzz bench format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD_DIR)/src/app/merkwerk

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite built with Clang and the address and undefined-behaviour
# sanitizers, in its own build folder.
test-sanitize: deps
	@bash scripts/test-sanitize.sh build-sanitize $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS (default 60) each, in build-sanitize
# beside the sanitizer tests (the same objects).
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh build-sanitize $(JOBS)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz
