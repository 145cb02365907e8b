#!/usr/bin/env python3
"""tools/layer_check.py on small trees: each kind of crossing fails the run unless
it is listed as known; includes within and down the layers pass."""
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


if __name__ == "__main__":
    unittest.main()
