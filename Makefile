# make run    install what is missing, build, start the program
# make test   install what is missing, build, run every test (headless)
# make bench  build and run the benchmarks
# make fuzz   build the fuzz targets with clang and run each for a while
# make test-asan  the whole test suite under AddressSanitizer and UBSan
# make format-check  whether the C++ files are laid out as .clang-format says (changes nothing)
# make layer-check   whether the includes and the CMake link lines keep the order of the layers,
#                    and whether each file includes the program's headers whose types it names

BUILD      ?= build
JOBS       ?= $(shell nproc)
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PACKAGES   := g++ cmake make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
              libbenchmark-dev nlohmann-json3-dev zlib1g-dev libpng-dev libfontconfig-dev fonts-dejavu-core \
              qt6-svg-dev qt6-translations-l10n tzdata poppler-utils python3
SUDO       := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps configure build run test bench fuzz test-asan install format-check layer-check

# Installs those of the Debian packages given that are not installed yet.
define install-missing
missing=""; \
for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  $(SUDO) apt-get update && \
  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
fi
endef

deps:
	@$(call install-missing,$(PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program keeps its files in ~/.local/share/Velmaroon, wherever it is started.
run: build
	$(BUILD)/src/app/velmaroon

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite once more, built with AddressSanitizer (leaks included) and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMAROON_SANITIZE=ON -DVELMAROON_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

install: build
	$(SUDO) cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# Each fuzzer runs for FUZZ_SECONDS from its committed seeds (fuzz/corpus/<name>),
# all of them at the same time; a crash, a leak or undefined behaviour fails the run.
fuzz: deps
	@$(call install-missing,clang libclang-rt-14-dev)
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMAROON_FUZZ=ON -DVELMAROON_GUI=OFF -DVELMAROON_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@echo "== every fuzzer for $(FUZZ_SECONDS) s"; \
	for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; work=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$work; \
	  seeds=""; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  ( $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 -artifact_prefix=$(FUZZ_BUILD)/crash-$$name- \
	      $$work $$seeds >$(FUZZ_BUILD)/$$name.log 2>&1; echo $$? >$(FUZZ_BUILD)/$$name.status ) & \
	done; wait; \
	failed=0; \
	for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; \
	  if [ "$$(cat $(FUZZ_BUILD)/$$name.status)" != 0 ]; then \
	    tail -40 $(FUZZ_BUILD)/$$name.log; echo "fuzzer $$name found a fault"; failed=1; \
	  else echo "$$name: $$(tail -1 $(FUZZ_BUILD)/$$name.log)"; fi; \
	done; exit $$failed

# The tables that tools/ generates (*_data.h, *_data.cpp) keep the generators' layout.
FORMAT_FILES = find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) ! -name '*_data.h' ! -name '*_data.cpp'

format-check:
	@$(call install-missing,clang-format)
	@$(FORMAT_FILES) -print0 | sort -z | xargs -0 clang-format --style=file --dry-run --Werror

layer-check:
	@$(call install-missing,python3)
	@python3 tools/layer_check.py
