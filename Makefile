# `make run` and `make test` do the whole set-up: packages, configure, build.
BUILD ?= build
JOBS ?= $(shell nproc)
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1

.PHONY: all deps configure build run test test-plain test-asan test-tsan clean

all: build

deps:
	bash scripts/install-deps.sh

# Unity builds and no debug info keep a full build near ten minutes on two
# cores; the checked builds keep line tables for their reports.
CMAKE_FLAGS = -G Ninja -DCMAKE_UNITY_BUILD=ON
CHECKED_FLAGS = $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/nb3150 --simulate

# A test that fails is run once more before it counts: parallel pty tests
# share the machine's pty numbers and lock folder, and a program still
# reopening the path of a card that went away can take another test's new pty
# of the same number. A second failure fails the run.
RETRY = --repeat until-pass:2

# Every test, then the unit and end-to-end suites under AddressSanitizer +
# UndefinedBehaviorSanitizer, and the modem link, transactions and monitor
# under ThreadSanitizer.
test: test-plain test-asan test-tsan

test-plain: build
	cd $(BUILD) && ctest --output-on-failure $(RETRY) -j $(JOBS) --timeout 600

test-asan: deps
	cmake -S . -B $(BUILD)-asan $(CHECKED_FLAGS) -DNB_SANITIZE=address
	cmake --build $(BUILD)-asan -j $(JOBS) --target unit_tests e2e_tests
	cd $(BUILD)-asan && $(SAN_ENV) ctest --output-on-failure $(RETRY) -j $(JOBS) --timeout 900 -L '^(unit|e2e)$$'

test-tsan: deps
	cmake -S . -B $(BUILD)-tsan $(CHECKED_FLAGS) -DNB_SANITIZE=thread
	cmake --build $(BUILD)-tsan -j $(JOBS) --target test_modem test_modem_pty test_services test_services_pty
	cd $(BUILD)-tsan && $(SAN_ENV) ctest --output-on-failure $(RETRY) -j $(JOBS) --timeout 900 -L 'area:(card|modem|services)$$'

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan

# The Debian package, in the build folder.
.PHONY: package
package: build
	cd $(BUILD) && cpack -G DEB
