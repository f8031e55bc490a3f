# The project's front door. `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test
CMAKE_FLAGS ?=
RUN_ARGS ?=
# Compiler cache keys relative to the checkout, so another clone of the same sources (CI's)
# reuses what this one compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps build run test bench clean format format-check layers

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
	rm -rf $(BUILD_DIR) $(TEST_DIR)
