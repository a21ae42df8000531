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

.PHONY: run test test-fast test-asan test-tsan test-fuzz test-endurance fuzz endurance build bench deps format clean \
        install package

deps:
	@tools/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bindlewick $(ARGS)

# Everything CI runs: the tests in a normal build, again under ASan and UBSan, the engine's
# own tests under ThreadSanitizer, each parser's fuzz target for 20 s and a minute of monkeys.
test: test-fast test-asan test-tsan test-fuzz test-endurance

test-fast: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DBW_SANITIZE=ON -DBW_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target bw_tests bindlewick
	cd $(ASAN_BUILD) && $(HEADLESS) \
	    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j$(JOBS) -E ContentCheck

test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_FLAGS) -DBW_TSAN=ON -DBW_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target bw_engine_tests
	cd $(TSAN_BUILD) && $(HEADLESS) \
	    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	    ctest --output-on-failure -j$(JOBS)

# The parsers' libFuzzer targets (clang, ASan + UBSan), each for FUZZ_SECONDS.
FUZZ_FLAGS = FUZZ_CMAKE_FLAGS="$(filter -DCMAKE_CXX_COMPILER_LAUNCHER=%,$(CMAKE_FLAGS))"
fuzz:
	$(FUZZ_FLAGS) tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_BUILD) $(JOBS)

test-fuzz:
	$(FUZZ_FLAGS) tools/fuzz.sh 20 $(FUZZ_BUILD) $(JOBS)

# Monkeys from every start scene under ASan and UBSan without drawing: the nightly million
# events over 40 seeds, and a short form for make test.
endurance:
	ENDURANCE_CMAKE_FLAGS="$(CMAKE_FLAGS)" tools/endurance.sh 1000000 40 $(JOBS) $(ASAN_BUILD)

test-endurance:
	ENDURANCE_CMAKE_FLAGS="$(CMAKE_FLAGS)" tools/endurance.sh 20000 10 $(JOBS) $(ASAN_BUILD)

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

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
