# Thin front end over CMake. `make run` and `make test` install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
SCRATCH    ?= $(BUILD)/scratch
FUZZ_SECONDS ?= 60

.PHONY: all setup build build-asan run test install bench clean

all: build

setup:
	@bash scripts/setup.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUELMAR_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Opens a scratch copy of the sample zone; the file in examples/ is never touched. The
# program ends every editing run with exit code 1, which is no failure of the target; any
# other code is.
run: setup build
	@mkdir -p $(SCRATCH)
	@cp examples/30.wld $(SCRATCH)/30.wld
	@echo "Sample zone copied to $(SCRATCH)/30.wld: answer 30 at the first prompt, then 3001."
	cd $(SCRATCH) && { ../quelmar; code=$$?; [ $$code -eq 1 ] || exit $$code; }

test: setup build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

# Release build of the benchmarks; every figure is printed as a ratio to a baseline measured
# in the same run.
bench:
	@bash scripts/setup.sh bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUELMAR_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)
	bash bench/run.sh build-bench

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
