# The one entry point: `make test` sets the machine up, configures, builds and runs the suite.
JOBS ?= $(shell nproc)
# CTest's slots: two more than the processors. The two end-to-end runs spend
# most of their time waiting for the page (a journeys run took 391 s and 85
# processor-seconds), and with a slot each they would leave the processors
# idle while the other programs queue behind them.
TEST_JOBS ?= $(shell echo $$(($(JOBS) + 2)))

.PHONY: all setup configure build test run sanitize-configure test-sanitize bench format clean

all: build

setup:
	scripts/setup

configure: setup
	cmake --preset default >/dev/null

build: configure
	cmake --build --preset default -j $(JOBS)

# CTest runs each test program as one test; the line after its summary adds up
# the tests the programs ran, and fails naming a program of the suite's list
# (tests/suite.cmake) that left no counts.
test: build
	rm -rf build/test-results
	ctest --preset default -j $(TEST_JOBS); status=$$?; \
	  cmake -DRESULTS=build/test-results -DSUITE=tests/suite.cmake -P cmake/RunGTest.cmake || status=1; exit $$status

# The client with its browser front end and the stand-in server, until Ctrl-C;
# only the two programs and what they link are built. The servers stop with
# make however make ends: a stop sent to make alone (an IDE's) reaches the
# script as the end of its parent.
run: configure
	cmake --build --preset default -j $(JOBS) --target marrowell stand-in-server
	setpriv --pdeathsig TERM scripts/run

sanitize-configure: setup
	cmake --preset sanitize >/dev/null

test-sanitize: sanitize-configure
	cmake --build --preset sanitize -j $(JOBS)
	rm -rf build-sanitize/test-results
	ctest --preset sanitize -j $(TEST_JOBS); status=$$?; \
	  cmake -DRESULTS=build-sanitize/test-results -DSUITE=tests/suite.cmake -P cmake/RunGTest.cmake || status=1; exit $$status

# Formats every C++ file of the repository as the suite's format test wants it.
format: setup
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i

bench: build
	for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-sanitize
