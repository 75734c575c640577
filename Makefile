# The one entry point: `make test` sets the machine up, configures, builds and runs the suite.
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run sanitize-configure test-sanitize bench clean

all: build

setup:
	scripts/setup

configure: setup
	cmake --preset default >/dev/null

build: configure
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

# The client with its browser front end and the stand-in server, until Ctrl-C.
run: build
	scripts/run

sanitize-configure: setup
	cmake --preset sanitize >/dev/null

test-sanitize: sanitize-configure
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench: build
	for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-sanitize
