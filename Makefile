# Thin front door over CMake. `make run` builds the game alone and plays it, `make test` runs
# every test (native, under the sanitizers, in the browser), `make web` builds the web version
# into build-web/site.
BUILD_DIR ?= build
WEB_BUILD_DIR ?= build-web
SANITIZE_BUILD_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make run` starts the game the normal way, through the language, consent and menu screens.
# ARGS adds options (`make run ARGS="--size 390x844"`); RUN_ARGS sets the start
# (`RUN_ARGS=--new-game` straight into a new game, `RUN_ARGS="--level Lvl_999A"` the test level).
RUN_ARGS ?=
ARGS ?=

.PHONY: all setup setup-web configure build run test test-native web test-web test-sanitize bench bench-web screenshots clean

all: build

setup:
	@tools/setup.sh

# The web targets also need the npm packages of web/ (Playwright, which drives the browser);
# nothing else asks the npm registry, so a player's first `make run` needs only apt.
setup-web:
	@tools/setup.sh --web

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game and what it needs to run (its libraries and the interface font): the tests,
# tools, benchmarks and the fuzzer wait for `make test`.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target yandrel
	@$(BUILD_DIR)/yandrel $(RUN_ARGS) $(ARGS)

test: test-native test-sanitize test-web

test-native: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Screenshots of the scripts in tests/screenshots/ in a window (SDL's offscreen driver) at
# 1280x720 and 390x844 in each language, into $(BUILD_DIR)/screenshots/; fails when a run does
# (a check-layout problem, a failed check). SCREENSHOT=NAME makes one script's only.
# SCREENSHOT_SET=variants also makes each with the player's reading settings at their most
# (the largest text, OpenDyslexic at 1.5 line spacing, high contrast), as <name>-a11y-...png.
screenshots: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target yandrel yandrel-profile yandrel_story_fixture
	@cmake -DYANDREL=$(abspath $(BUILD_DIR))/yandrel -DPROFILE_TOOL=$(abspath $(BUILD_DIR))/yandrel-profile \
		-DSCRIPTS=$(abspath tests/screenshots) -DOUT=$(abspath $(BUILD_DIR))/screenshots -DONLY=$(SCREENSHOT) -DSET=$(SCREENSHOT_SET) \
		-DFIXTURE=$(abspath $(BUILD_DIR))/story-fixture \
		-P tests/screenshots/run.cmake

# The web build: Debian's Emscripten, its own build folder; the site is $(WEB_BUILD_DIR)/site.
web: setup-web
	@emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# Browser tests: Playwright driving Debian's chromium against the built site, and the story map
# that the native content tool writes, of the frozen story of the rule tests (tests/data/story-fixture).
test-web: web configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target yandrel-content yandrel_story_fixture
	@$(BUILD_DIR)/yandrel-content explore --content $(abspath $(BUILD_DIR))/story-fixture --html $(abspath $(BUILD_DIR))/story-map.html >/dev/null
	@cd web && YANDREL_SITE=$(abspath $(WEB_BUILD_DIR))/site YANDREL_STORY_MAP=$(abspath $(BUILD_DIR))/story-map.html \
		node --test tests/

# The unit tests (each in a process of its own) and the play-throughs (with the profile tool
# that some of them write their starting profile with), built with
# AddressSanitizer and UndefinedBehaviorSanitizer in their own build folder.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DYANDREL_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target yandrel yandrel_tests yandrel-profile
	@cd $(SANITIZE_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -R '^(unit|playthrough)\.'

# The benchmarks, the web measurements and the game's own --stats runs, in one table that is
# also written to $(BUILD_DIR)/bench.txt (docs/PERFORMANCE.md).
bench: build
	@$(BUILD_DIR)/bench/yandrel_bench --benchmark_out=$(BUILD_DIR)/bench.json --benchmark_out_format=json
	@$(MAKE) --no-print-directory bench-web
	@node bench/report.mjs $(BUILD_DIR) $(WEB_BUILD_DIR)

# Sizes of the web build (raw, gzip, brotli) and the time to the first frame in chromium.
bench-web: web
	@node bench/web_sizes.mjs $(abspath $(WEB_BUILD_DIR))

# A long random-input soak of the real game on the test level (the suite runs a short one),
# from a new seed each time; a failure prints its seed, and SOAK_SEED=N SOAK_INPUTS=M repeats it.
SOAK_INPUTS ?= 100000
.PHONY: soak
soak: build
	@YANDREL_SOAK_INPUTS=$(SOAK_INPUTS) YANDREL_SOAK_SEED=$(or $(SOAK_SEED),$(shell date +%s)) \
		$(BUILD_DIR)/yandrel_tests --gtest_filter='InputSoak.*' --gtest_brief=1

clean:
	@rm -rf $(BUILD_DIR) $(WEB_BUILD_DIR) $(SANITIZE_BUILD_DIR)
