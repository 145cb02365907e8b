# make run    install what is missing, build, start the program
# make test   install what is missing, build, run every test (headless)
# make bench  build and run the benchmarks
# make fuzz   build the fuzz targets with clang and run each for a while
# make test-whole  every test program as one process, in its own order and shuffled
# make test-asan  the whole test suite under AddressSanitizer and UBSan
# make format-check  whether the C++ files are laid out as .clang-format says (changes nothing)
# make layer-check   whether the includes and the CMake link lines keep the order of the layers,
#                    and whether each file includes the program's headers whose types it names
# make package  the Debian package build-package/velmaroon_<version>_amd64.deb
# make test-package  the package checked (contents, lintian, metainfo, desktop entry) and
#                    installed into a fresh Debian 12, where both programs must start

BUILD      ?= build
JOBS       ?= $(shell nproc)
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PACKAGE_BUILD ?= build-package
# ON turns every compiler warning into an error (.ci/run sets it).
VELMAROON_WERROR ?= OFF
PACKAGES   := g++ cmake make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
              libbenchmark-dev nlohmann-json3-dev zlib1g-dev libpng-dev libfontconfig-dev fonts-dejavu-core \
              qt6-svg-dev qt6-translations-l10n tzdata poppler-utils python3 \
              libswe-dev swe-basic-data libxdamage-dev libxext-dev
SUDO       := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps configure build run test test-whole bench fuzz test-asan install package test-package \
        format-check layer-check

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAROON_WERROR=$(VELMAROON_WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program keeps its files in ~/.local/share/Velmaroon, wherever it is started.
run: build
	$(BUILD)/src/app/velmaroon

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ctest starts every test in a process of its own; here each test program runs all
# its tests in one process, once in the order they are written and once shuffled
# with each seed of WHOLE_SEEDS, so that no test passes only because of what the
# tests before it left behind (or fails only after them). The programs run one
# after another; a failing run shows its log and fails the target after all ran.
WHOLE_SEEDS ?= 1 2 3 5 8 13 21 34 55 89
test-whole: build
	@cd $(BUILD) && failed=0; \
	for t in $$(find tests -type f -name '*_tests' -perm -u+x | sort); do \
	  bad=""; \
	  for seed in written $(WHOLE_SEEDS); do \
	    if [ $$seed = written ]; then set -- ; else set -- --gtest_shuffle --gtest_random_seed=$$seed; fi; \
	    QT_QPA_PLATFORM=offscreen $$t "$$@" >whole.log 2>&1 && continue; \
	    tail -60 whole.log; echo "== $$t (order: $$seed) failed, run whole"; bad="$$bad $$seed"; \
	  done; \
	  if [ -n "$$bad" ]; then echo "$$t: FAILED run whole (order:$$bad)"; failed=1; \
	  else echo "$$t: passed whole, in its order and shuffled with seeds $(WHOLE_SEEDS)"; fi; \
	done; rm -f whole.log; exit $$failed

# The whole suite once more, built with AddressSanitizer (leaks included) and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMAROON_SANITIZE=ON -DVELMAROON_BENCH=OFF \
	  -DVELMAROON_WERROR=$(VELMAROON_WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

install: build
	$(SUDO) cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# The package is built on its own, with all of Debian's hardening flags (dpkg-buildflags)
# and only the two programs and their files, not the tests.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	@$(call install-missing,dpkg-dev file)
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAROON_BENCH=OFF \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target velmaroon velmaroon-cli velmaroon_package_files
	rm -f $(PACKAGE_BUILD)/velmaroon_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The package's files and fields, lintian, the metainfo and the desktop entry; then the
# package installed with its dependencies into a fresh Debian 12 (debootstrap) where
# velmaroon-cli computes a chart and the program starts from its desktop entry on an empty
# data folder (a scratch root from dpkg -x where no chroot can be made). Run as root.
test-package: package
	@$(call install-missing,lintian appstream desktop-file-utils debootstrap xvfb xauth xdotool imagemagick)
	sh packaging/test_package.sh $(PACKAGE_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# Each fuzzer runs for FUZZ_SECONDS from its committed seeds (fuzz/corpus/<name>),
# all of them at the same time; a crash, a leak or undefined behaviour fails the run.
fuzz: deps
	@$(call install-missing,clang libclang-rt-14-dev)
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMAROON_FUZZ=ON -DVELMAROON_GUI=OFF -DVELMAROON_BENCH=OFF -DVELMAROON_WERROR=$(VELMAROON_WERROR)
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
