"""How the window looks under Wine, in English and in Spanish: every caption,
button text and column title fits its control, and the window shows what
the README's screenshot of it (docs/screenshots) shows, the clock left out.
Run as the other end-to-end groups are:

    python3 test_window_looks.py --exe EXE --driver DRIVER --tables DIR
        --work DIR --locales DIR [--display :N] GROUP

With FW_WRITE_SCREENSHOTS=1 the screenshot test writes the screenshots
anew instead (tools/make-screenshots.sh).
"""

import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fw_e2e as e2e  # noqa: E402
import test_fernwhistle as suite  # noqa: E402
from fw_e2e import settle  # noqa: E402

# The fonts the application makes (face, height, weight), by control.
LABEL_FONT = ("Segoe UI", -17, 600)
SMALL_FONT = ("Segoe UI", -15, 400)
BODY_FONT = ("Segoe UI", -16, 400)
CAPTION_FONTS = {20: LABEL_FONT, 21: LABEL_FONT, 22: SMALL_FONT, 23: SMALL_FONT, 24: SMALL_FONT,
                 25: SMALL_FONT, suite.CLOCK: SMALL_FONT}
BUTTONS = (suite.COPY, suite.HIDE, suite.EXIT)
# A push button draws its text inside its 2-pixel frame, a header item 6
# pixels (three edges) in from either side; a label may use its whole width
# and wraps a longer text onto a line it has no room to show.
BUTTON_FRAME = 2
HEADER_ITEM_MARGIN = 6
LVM_GETCOLUMNWIDTH = 0x101D
DISTRICT_OF_COLUMBIA = 50  # the longest state name, as both column titles
# Each origin's subtitle, painted from x 307 in the band, ends before the
# first gold stroke, whose 2-pixel pen begins at x 649.
SUBTITLE_FONT = ("Segoe UI", -16, 400)
SUBTITLE_ROOM = 649 - 307
SUBTITLES = ("subtitle", "unverified subtitle", "stand-in subtitle")

# A pixel counts as changed when a channel moves by more than this; a
# screenshot still matches with at most MAX_CHANGED_PIXELS changed (a caret
# or one anti-aliased edge), far fewer than one changed digit gives.
CHANNEL_TOLERANCE_PERCENT = 12
MAX_CHANGED_PIXELS = 12


def screenshot_path(language):
    return os.path.join(e2e.config["source"], "docs", "screenshots", "fernwhistle-%s.png" % language)


class Looks(suite.Group):
    language = "en"

    def test_every_text_fits_its_control(self):
        d = self.d
        clipped = []

        def check(what, text, font, room):
            width = d("text-width", *font, text)
            if width > room:
                clipped.append("%s: %r is %d pixels wide in %d" % (what, text, width, room))

        for control_id, font in CAPTION_FONTS.items():
            check("label %d" % control_id, d("text", control_id), font, d("control", control_id)["rect"][2])
        for control_id in BUTTONS:
            check("button %d" % control_id, d("text", control_id), BODY_FONT,
                  d("control", control_id)["rect"][2] - 2 * BUTTON_FRAME)
        for subtitle in SUBTITLES:
            check(subtitle, self.texts[subtitle], SUBTITLE_FONT, SUBTITLE_ROOM)
        self.reset()
        try:
            for state in (None, DISTRICT_OF_COLUMBIA):
                if state is not None:
                    d("select", suite.STATE_A, state)
                    d("select", suite.STATE_B, state)
                for index, title in enumerate(d("list", suite.LIST)["columns"]):
                    width = d("send", suite.LIST, LVM_GETCOLUMNWIDTH, index, 0)
                    check("column %d" % index, title, BODY_FONT, width - 2 * HEADER_ITEM_MARGIN)
        finally:
            self.reset()
        self.assertEqual(clipped, [])

    def capture(self, path):
        """The client area once two screenshots in a row agree, as a small
        PNG without time stamps."""
        window = self.d("window")
        ox, oy = window["origin"]
        width, height = window["client"]
        root = os.path.join(self.box.dir, "root.png")

        def take():
            self.box.screenshot(root)
            subprocess.run(["convert", root, "-crop", "%dx%d+%d+%d" % (width, height, ox, oy), "+repage",
                            "-strip", "-define", "png:exclude-chunks=date,time", path], check=True)
            with open(path, "rb") as image:
                return image.read()

        previous = [None]

        def steady():
            current = take()
            same = current == previous[0]
            previous[0] = current
            return same

        self.assertTrue(settle(steady, timeout=10, interval=0.2), "the window kept changing")
        return path

    def changed_pixels(self, shown, committed, difference):
        """How many pixels differ beyond the tolerance with the clock label
        painted over in both."""
        x, y, width, height = self.d("control", suite.CLOCK)["rect"]
        masked = []
        for name, path in (("shown", shown), ("committed", committed)):
            out = os.path.join(self.box.dir, "masked-%s-%s.png" % (name, self.language))
            subprocess.run(["convert", path, "-fill", "#FF00FF", "-draw",
                            "rectangle %d,%d %d,%d" % (x, y, x + width - 1, y + height - 1), out], check=True)
            masked.append(out)
        compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "%d%%" % CHANNEL_TOLERANCE_PERCENT,
                                   masked[0], masked[1], difference], capture_output=True, text=True)
        if compared.returncode not in (0, 1):
            raise AssertionError("compare failed: " + compared.stderr)
        return int(float(compared.stderr.split()[0]))

    def test_window_matches_its_screenshot(self):
        if not e2e.stand_in(e2e.built_in_years()[-1]):
            self.skipTest("the screenshots show the synthetic stand-in tables; this build has the published ones")
        self.reset()
        shown = self.capture(os.path.join(self.box.dir, "window-%s.png" % self.language))
        committed = screenshot_path(self.language)
        if os.environ.get("FW_WRITE_SCREENSHOTS") == "1":
            os.makedirs(os.path.dirname(committed), exist_ok=True)
            shutil.copyfile(shown, committed)
            print("wrote", committed)
            return
        self.assertTrue(os.path.exists(committed), "no screenshot at %s: run tools/make-screenshots.sh" % committed)
        difference = os.path.join(self.box.dir, "difference-%s.png" % self.language)
        changed = self.changed_pixels(shown, committed, difference)
        self.assertLessEqual(changed, MAX_CHANGED_PIXELS,
                             "%d pixels differ from %s (shown: %s, difference: %s); if the change is meant, run "
                             "tools/make-screenshots.sh" % (changed, committed, shown, difference))


class LooksSpanish(Looks):
    language = "es"
    locale_env = suite.Spanish.locale_env
    texts = suite.TEXTS["es"]
    locale = "es-ES"


GROUPS = {group.__name__: group for group in (Looks, LooksSpanish)}

if __name__ == "__main__":
    sys.exit(suite.main(GROUPS))
