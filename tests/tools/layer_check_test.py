#!/usr/bin/env python3
"""tools/layer_check.py on small trees: each kind of crossing fails the run unless
it is listed as known; includes within and down the layers pass; a wrong CMake link
line always fails."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layer_check.py")


def run(files, allowed=""):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "tools"), exist_ok=True)
        with open(os.path.join(root, "tools", "layer_check_allowed.txt"), "w") as f:
            f.write(allowed)
        r = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return r.returncode, r.stdout


class LayerCheck(unittest.TestCase):
    def test_includes_within_and_down_the_layers_pass(self):
        code, out = run({
            "src/engine/chart.h": '#include "base/strings.h"\n#include "engine/angles.h"\n#include <vector>\n',
            "src/graphics/wheel.cpp": '#include "text/text_forms.h"\n#include "base/draw_target.h"\n',
            "src/printing/page.h": '#include "runtime/print_spooler.h"\n',
            "src/printing/page.cpp": '#include "analysis/views.h"\n#include "graphics/wheel.h"\n',
            "src/app/main.cpp": '#include "platform/qt_platform.h"\n#include "state/app_state.h"\n',
            "src/platform/qt.cpp": '#include <QWidget>\n#include "runtime/window.h"\n#include "base/image.h"\n',
            "src/cli/render.cpp": '#include "platform/picture_file.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_each_crossing_fails(self):
        cases = {
            "upwards": ("src/engine/chart.h", '#include "data/settings.h"\n'),
            "window code into the engine": ("src/engine/chart.cpp", '#include "runtime/window.h"\n'),
            "window code into the data layer": ("src/data/settings.cpp", '#include "runtime/controls.h"\n'),
            "files into the text forms": ("src/text/text_forms.cpp", '#include "data/settings.h"\n'),
            "into the app's state": ("src/graphics/wheel.h", '#include "state/app_state.h"\n'),
            "platform from below": ("src/graphics/wheel.cpp", '#include "platform/painter_target.h"\n'),
            "platform upwards": ("src/platform/target.cpp", '#include "graphics/wheel.h"\n'),
            "Qt outside platform": ("src/analysis/views.cpp", '#include <QImage>\n'),
            "a spaced include": ("src/timing/list.h", '  #  include "analysis/report.h"\n'),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                code, out = run({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn("NEW", out)

    def test_a_listed_crossing_passes_and_a_listed_one_that_went_is_reported(self):
        files = {"src/data/settings.h": '#include "state/app_state.h"\n'}
        code, out = run(files, "# known\nsrc/data/settings.h state/app_state.h\n")
        self.assertEqual(code, 0, out)
        self.assertIn("known src/data/settings.h", out)
        code, out = run({"src/data/settings.h": "#include \"engine/chart.h\"\n"}, "src/data/settings.h state/app_state.h\n")
        self.assertEqual(code, 0, out)
        self.assertIn("gone", out)
        # Listing one include lets no other through.
        files["src/data/place_file.h"] = '#include "state/app_state.h"\n'
        code, out = run(files, "src/data/settings.h state/app_state.h\n")
        self.assertEqual(code, 1, out)


# A small tree that keeps every rule: three libraries, a test and the order file.
GOOD = {
    "src/CMakeLists.txt": "".join(f"add_subdirectory({d})\n" for d in [
        "base", "pictures", "engine", "atlas", "text", "data", "aspects", "graphics", "timing", "transits",
        "analysis", "state", "runtime", "printing", "view_inputs", "platform", "cli", "app"]),
    "src/base/CMakeLists.txt": "velmaroon_library(velmaroon_base)\n",
    "src/base/strings.h": "#pragma once\n",
    "src/engine/CMakeLists.txt": "velmaroon_library(velmaroon_engine DEPS velmaroon_base)\n",
    "src/engine/chart.h": '#include "base/strings.h"\n',
    "src/analysis/CMakeLists.txt": "# the views\nvelmaroon_library(velmaroon_analysis DEPS velmaroon_engine\n  velmaroon_base)\n",
    "src/analysis/output_view.h": "#pragma once\n",
    "src/analysis/views.cpp": '#include "engine/chart.h"\n#include "base/strings.h"\n',
    "src/state/CMakeLists.txt": "velmaroon_library(velmaroon_state DEPS velmaroon_analysis)\n",
    "src/state/app_state.h": '#include "analysis/output_view.h"\n',
    "src/platform/CMakeLists.txt": ("velmaroon_library(velmaroon_platform DEPS velmaroon_base)\n"
                                    "target_link_libraries(velmaroon_platform PRIVATE Qt6::Widgets)\n"),
    "src/platform/qt.cpp": '#include <QWidget>\n#include "base/strings.h"\n',
    "src/cli/CMakeLists.txt": ("add_library(velmaroon_cli STATIC x.cpp)\n"
                               "target_link_libraries(velmaroon_cli PUBLIC velmaroon_engine nlohmann_json::nlohmann_json)\n"
                               "if(VELMAROON_GUI)\n  target_link_libraries(velmaroon_cli PUBLIC velmaroon_platform)\nendif()\n"
                               "add_executable(velmaroon-cli main.cpp)\ntarget_link_libraries(velmaroon-cli PRIVATE velmaroon_cli)\n"),
    "src/cli/render.cpp": '#include "engine/chart.h"\n#include "platform/picture_file.h"\n',
    # The test reaches base through the library it tests.
    "tests/state/CMakeLists.txt": "velmaroon_test(state_tests LIBS velmaroon_state velmaroon_test_support)\n",
    "tests/state/state_test.cpp": '#include "state/app_state.h"\n#include "base/strings.h"\n#include "support/x.h"\n',
}


class LinkCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        code, out = run(GOOD)
        self.assertEqual(code, 0, out)

    def test_each_wrong_link_line_fails(self):
        # (file, its wrong text, what the check says)
        cases = {
            "a higher layer": ("src/engine/CMakeLists.txt",
                               "velmaroon_library(velmaroon_engine DEPS velmaroon_base velmaroon_analysis)\n",
                               "velmaroon_engine links velmaroon_analysis, a layer not below its own"),
            "its own layer": ("src/engine/CMakeLists.txt",
                              "velmaroon_library(velmaroon_engine DEPS velmaroon_base velmaroon_engine)\n",
                              "velmaroon_engine links velmaroon_engine, a layer not below its own"),
            "a library not in the table": ("src/analysis/CMakeLists.txt",
                                           "velmaroon_library(velmaroon_analysis DEPS velmaroon_engine velmaroon_base velmaroon_print)\n",
                                           "velmaroon_print, a library not in the table"),
            "an include that comes only through another library": (
                "src/state/app_state.cpp", '#include "engine/chart.h"\n',
                "include engine/ but it does not link velmaroon_engine"),
            "a library that links what it does not include": (
                "src/state/CMakeLists.txt", "velmaroon_library(velmaroon_state DEPS velmaroon_analysis velmaroon_engine)\n",
                "links velmaroon_engine but its files include nothing of engine/"),
            "platform linking a layer above the runtime": (
                "src/platform/CMakeLists.txt", "velmaroon_library(velmaroon_platform DEPS velmaroon_base velmaroon_engine)\n",
                "platform links only base and runtime"),
            "a library named for another folder": ("src/engine/CMakeLists.txt",
                                                   "velmaroon_library(velmaroon_chart DEPS velmaroon_base)\n",
                                                   "its library is velmaroon_engine"),
            "a folder not in the table": ("src/print/CMakeLists.txt", "velmaroon_library(velmaroon_print)\n",
                                          "src/print is a folder not in the table"),
            "a test linking what it does not include": (
                "tests/state/CMakeLists.txt", "velmaroon_test(state_tests LIBS velmaroon_state velmaroon_cli)\n",
                "links velmaroon_cli but its files include nothing of cli/"),
            "a test including what it does not reach": ("tests/state/cli_test.cpp", '#include "cli/commands.h"\n',
                                                        "nothing it links brings velmaroon_cli"),
            "a benchmark linking a library not in the table": (
                "bench/CMakeLists.txt", "target_link_libraries(bench_x PRIVATE velmaroon_views)\n",
                "velmaroon_views, a library not in the table"),
            "the layers added in another order": ("src/CMakeLists.txt", "add_subdirectory(engine)\nadd_subdirectory(base)\n",
                                                  "adds the layers in the order engine base"),
            "the docs' table in another order": ("docs/ARCHITECTURE.md", "| `engine/` | x | y |\n| `base/` | x | y |\n",
                                                 "lists the layers in the order engine base"),
        }
        for name, (path, text, said) in cases.items():
            with self.subTest(name):
                files = dict(GOOD)
                files[path] = text
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(said, out)


class IncludeCheck(unittest.TestCase):
    HEADERS = {
        "src/base/strings.h": "#pragma once\nclass String {};\n",
        "src/engine/chart_record.h": '#include "base/strings.h"\nstruct ChartRecord {\n    String name;\n};\n',
        "src/runtime/templates.h": "enum class ControlKind {\n    PushButton,\n};\n",
        "src/platform/qt_widgets.h": "class PushButton {};\n",
    }

    def check(self, path, text):
        files = dict(self.HEADERS)
        files[path] = text
        return run(files)

    def test_a_type_named_without_its_header_fails(self):
        cases = {
            "through another header": ("src/engine/chart.cpp", '#include "engine/chart_record.h"\nString s;\n'),
            "in a header": ("src/engine/chart.h", '#include "engine/chart_record.h"\nvoid f(const String&);\n'),
            "in a test": ("tests/engine/chart_test.cpp", '#include "engine/chart_record.h"\nString s;\n'),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                code, out = self.check(path, text)
                self.assertEqual(code, 1, out)
                self.assertIn("USES", out)
                self.assertIn("String", out)

    def test_what_is_not_a_missing_include_passes(self):
        cases = {
            "included itself": ('src/engine/chart.cpp', '#include "engine/chart_record.h"\n#include "base/strings.h"\nString s;\n'),
            "declared ahead": ("src/engine/chart.h", "class String;\nvoid f(const String&);\n"),
            "the .cpp of the header that includes it": ("src/engine/chart_record.cpp",
                                                        '#include "engine/chart_record.h"\nString s;\n'),
            "a member or an enumerator": ("src/runtime/controls.cpp",
                                          '#include "runtime/templates.h"\nauto k = ControlKind::PushButton;\n'),
            "a name in a comment or a text": ("src/engine/chart.cpp", '// String\nconst char* t = "String";\n'),
            "a test suite's name": ("tests/base/strings_test.cpp", "TEST(String, Empty) {}\n"),
            "a name of a layer above, in src/": ("src/runtime/controls.cpp",
                                                 '#include "runtime/templates.h"\nControlKind k = PushButton;\n'),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                code, out = self.check(path, text)
                self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
