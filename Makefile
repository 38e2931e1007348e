# Thin front door over CMake. `make run` plays the game, `make test` runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Until the front-end screens exist, `make run` opens the test level (RUN_ARGS= make run for the normal start).
RUN_ARGS ?= --level Lvl_999A

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/yandrel $(RUN_ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/bench/yandrel_bench --benchmark_out=$(BUILD_DIR)/bench.json --benchmark_out_format=json

clean:
	@rm -rf $(BUILD_DIR)
