# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
ARGS ?=
# An older bindlewick for bench/headless.sh to compare with, if any.
BENCH_BASELINE ?=
PREFIX ?= /usr/local
# Warnings are errors in every build made here, as in CI.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_WERROR=ON
HEADLESS := SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Build and test output goes to logs beside each build and shows when a step fails; VERBOSE=1
# shows all of it as it comes.
Q := $(CURDIR)/tools/quiet.sh
TEST_START := $(shell date +%s)

.PHONY: configure run test test-fast test-asan test-tsan test-fuzz test-endurance fuzz endurance build bench deps format clean \
        install package

deps:
	@tools/deps.sh

configure: deps
	@$(Q) $(BUILD)/configure.log cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	@$(Q) $(BUILD)/build.log cmake --build $(BUILD) -j$(JOBS)

# The app and what it runs with (its launcher icons), not the tests or the benchmarks.
run: configure
	@$(Q) $(BUILD)/build.log cmake --build $(BUILD) -j$(JOBS) --target bindlewick
	$(BUILD)/bindlewick $(ARGS)

# Everything CI runs: the tests in a normal build, again under ASan and UBSan, the engine's
# own tests under ThreadSanitizer, each parser's fuzz target for 20 s and a minute of monkeys.
test: test-fast test-asan test-tsan test-fuzz test-endurance
	@tools/test_summary.sh $(TEST_START) $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

test-fast: build
	@cd $(BUILD) && $(HEADLESS) $(Q) $(abspath $(BUILD))/ctest.log ctest --output-on-failure -j$(JOBS)
	@sed -n 's/^100% \(tests passed.*\)/test-fast: \1/p' $(BUILD)/ctest.log

test-asan: deps
	@$(Q) $(ASAN_BUILD)/configure.log cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DBW_SANITIZE=ON -DBW_BENCH=OFF
	@$(Q) $(ASAN_BUILD)/build.log cmake --build $(ASAN_BUILD) -j$(JOBS) --target bw_tests bindlewick
	@cd $(ASAN_BUILD) && $(HEADLESS) \
	    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    $(Q) $(abspath $(ASAN_BUILD))/ctest.log ctest --output-on-failure -j$(JOBS) -E ContentCheck
	@sed -n 's/^100% \(tests passed.*\)/test-asan: \1/p' $(ASAN_BUILD)/ctest.log

test-tsan: deps
	@$(Q) $(TSAN_BUILD)/configure.log cmake -S . -B $(TSAN_BUILD) $(CMAKE_FLAGS) -DBW_TSAN=ON -DBW_BENCH=OFF
	@$(Q) $(TSAN_BUILD)/build.log cmake --build $(TSAN_BUILD) -j$(JOBS) --target bw_engine_tests
	@cd $(TSAN_BUILD) && $(HEADLESS) \
	    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	    $(Q) $(abspath $(TSAN_BUILD))/ctest.log ctest --output-on-failure -j$(JOBS)
	@sed -n 's/^100% \(tests passed.*\)/test-tsan: \1/p' $(TSAN_BUILD)/ctest.log

# The parsers' libFuzzer targets (clang, ASan + UBSan), each for FUZZ_SECONDS.
FUZZ_FLAGS = FUZZ_CMAKE_FLAGS="$(filter -DCMAKE_CXX_COMPILER_LAUNCHER=%,$(CMAKE_FLAGS))"
fuzz:
	$(FUZZ_FLAGS) tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_BUILD) $(JOBS)

test-fuzz:
	@$(FUZZ_FLAGS) $(Q) $(FUZZ_BUILD)/report.log tools/fuzz.sh 20 $(FUZZ_BUILD) $(JOBS)
	@sed -n '/^target /,$$p' $(FUZZ_BUILD)/report.log

# Monkeys from every start scene under ASan and UBSan without drawing: the nightly million
# events (make endurance EVENTS=10000000 for the long run, in runs of at most 50,000 events),
# and a short form for make test.
EVENTS ?= 1000000
endurance:
	ENDURANCE_CMAKE_FLAGS="$(CMAKE_FLAGS)" tools/endurance.sh $(EVENTS) auto $(JOBS) $(ASAN_BUILD)

test-endurance:
	@ENDURANCE_CMAKE_FLAGS="$(CMAKE_FLAGS)" $(Q) $(ASAN_BUILD)/endurance.log \
	    tools/endurance.sh 20000 10 $(JOBS) $(ASAN_BUILD)
	@grep '^endurance: ' $(ASAN_BUILD)/endurance.log

# The app, its assets, launcher, icons and AppStream metadata under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

# The Google Benchmark programs, then every timing script with its pairs and ratios.
bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done
	@echo "== start-up (bench/startup.sh)"; bench/startup.sh $(BUILD)
	@echo "== idle home screen (bench/idle.sh)"; bench/idle.sh $(BUILD)
	@echo "== frames of each scene (bench/frames.sh)"; bench/frames.sh $(BUILD)
	@echo "== headless drawing (bench/headless.sh)"; bench/headless.sh $(BUILD) $(BENCH_BASELINE)
	@echo "== animated scenes in a window against plain SDL2 (bench/redraw.sh)"; bench/redraw.sh $(BUILD)
	@echo "== monkey without drawing (bench/monkey.sh)"; bench/monkey.sh $(BUILD) $(BENCH_BASELINE)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
