# The project's front door. `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
CLANGXX := $(shell command -v clang++ 2>/dev/null)
CMAKE_FLAGS ?=
RUN_ARGS ?=
# Compiler cache keys relative to the checkout, so another clone of the same sources (CI's)
# reuses what this one compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps build run test bench clean format format-check layers fuzz fuzz-build

deps:
	@bash tools/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash tools/run-game.sh $(BUILD_DIR)/bin/brawlfield $(RUN_ARGS)

test: deps layers
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBF_SANITIZE=ON -DBF_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
ifneq ($(CLANGXX),)
	$(MAKE) fuzz-build
endif

# The fuzz targets need clang (libFuzzer); `make fuzz FUZZ_SECONDS=600` runs each that long.
fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBF_SANITIZE=ON -DBF_BUILD_TESTS=OFF -DBF_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target bf_fuzz

fuzz: deps fuzz-build
	bash tools/fuzz/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails on a tracked C++ source that .clang-format would change.
format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

# Fails on an include that points up the layer order, or on folders that include each other.
layers:
	@python3 tools/check-layers.py

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(FUZZ_DIR)
