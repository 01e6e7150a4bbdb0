# The two set-up commands: `make test` and `make run` (see README.md).
JOBS ?= $(shell nproc)
GENERATOR := -G Ninja

.PHONY: deps test run package bench tsan clean

deps:
	@bash tools/install-deps.sh

build/test/build.ninja: | deps
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVOLTARI_SANITIZE=ON

test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

build/release/build.ninja: | deps
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVOLTARI_TESTS=OFF

run: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	@if [ -x build/release/bin/VOLTARI ]; then \
		build/release/bin/VOLTARI $(ARGS); \
	else \
		echo "Everything is built; VOLTARI itself is not built yet."; \
	fi

# The Debian package of a release build: build/release/voltari_<version>_<arch>.deb.
package: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target package

build/bench/build.ninja: | deps
	cmake -S . -B build/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVOLTARI_TESTS=OFF -DVOLTARI_BENCH=ON

bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bin/bench_*; do echo "== $$b"; "$$b" || exit 1; done

build/tsan/build.ninja: | deps
	cmake -S . -B build/tsan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVOLTARI_TSAN=ON

# The browser's scans on their worker threads under ThreadSanitizer.
tsan: deps build/tsan/build.ninja
	cmake --build build/tsan -j $(JOBS) --target view_tests
	TSAN_OPTIONS="suppressions=$(CURDIR)/cmake/TsanQt.supp halt_on_error=1" build/tsan/bin/view_tests --gtest_filter='Browse*'

clean:
	rm -rf build
