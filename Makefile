# make test   install what is missing, build, run every test (headless)
# make run    install what is missing, build, start the program
# make bench  build and run the benchmarks
# make fuzz   build the fuzz targets with clang and run each for a while
# make test-asan  the whole test suite under AddressSanitizer and UBSan

BUILD      ?= build
JOBS       ?= $(shell nproc)
PACKAGES   := g++ cmake make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
              libbenchmark-dev nlohmann-json3-dev fonts-dejavu-core
SUDO       := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps configure build test bench

# Installs only the Debian packages that are not installed yet.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done
