#!/usr/bin/env python3
"""Plays the browser build with real input events on its canvas, as a phone's player would:
headless Chromium at 390x844 CSS pixels and 3 device pixels to each, touch emulated, driven
through the DevTools protocol (Input.dispatchTouchEvent), steering the crowd with a finger from
where the game says the crowd and its goal are (the page's crewEscape.locate), not through the
game's script player.

  touch_test.py SITE_DIR [--out DIR]

It wins level 1, on the way checking that the joystick is as large beside the HUD as on the
desktop, that a second finger neither steers nor drops the first, and that a second finger
tapping retry leaves the first steering nothing on the main panel; it wins level 7, the card
swipe of its security door done by a finger's drag; and it wins level 1 again with the mouse
(Input.dispatchMouseEvent) at one device pixel to each CSS pixel. One browser plays all three.
Exit 0 when all passed, 1 when not, 77 (a skip) without Chromium."""
import argparse
import json
import math
import os
import sys
import threading
import time
from functools import partial
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from browser_test import SKIP, find_chromium  # noqa: E402
from devtools import Browser, DevToolsError  # noqa: E402
from serve import SiteHandler  # noqa: E402

# The game's arrival distance for a goto (app/script_player.h), and the distance within which
# the steering eases off, in level units
ARRIVAL = 0.5
SLOWING = 2.5


class Quiet(SiteHandler):
    def log_message(self, *args):
        pass


class Failed(Exception):
    pass


class Player:
    """One page of the game and one kind of pointer: fingers (touch) or the mouse."""

    def __init__(self, page, touch):
        self.page = page
        self.touch = touch
        self.fingers = {}
        self.seen = 0
        self.events = []
        self.page.wait_for(lambda: self.page.evaluate("!!(window.Module && Module.calledRun)"),
                           120, "the game did not start")

    def measure(self):
        """Where the canvas is, and the device pixels to each of its CSS pixels, once the game
        has sized it."""
        size = self.page.evaluate("(() => { const c = document.getElementById('canvas');"
                                  "const r = c.getBoundingClientRect();"
                                  "return [r.left, r.top, r.width, r.height, c.width]; })()")
        self.left, self.top, self.width, self.height = size[:4]
        self.scale = size[4] / self.width

    # What the game reports
    def new_events(self):
        fresh = self.page.evaluate(f"crewEscape.events.slice({self.seen})")
        self.seen += len(fresh)
        self.events += fresh
        return fresh

    def describe(self):
        """What the game did last, for a failure's message."""
        self.new_events()
        last = [line for line in self.events if line.get("event") not in ("sound", "analytics")]
        return (f"game time {self.game_seconds():.1f} s, last events "
                f"{json.dumps(last[-4:])}, log {self.page.evaluate('crewEscape.log.slice(-3)')}")

    def wait_event(self, test, what, timeout=120, since=0):
        """The first event from the `since`-th on that passes the test."""
        for line in self.events[since:]:
            if test(line):
                return line
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.new_events():
                if test(line):
                    return line
            time.sleep(0.1)
        raise Failed(f"{what}: not within {timeout:.0f} s ({self.describe()})")

    def wait_panel(self, panel, after=0):
        return self.wait_event(lambda line: line.get("event") == "panel_shown" and
                               line.get("panel") == panel and line["t"] >= after,
                               f"the {panel} panel did not show")

    def game_seconds(self):
        return self.page.evaluate("Module._CrewEscapeGameSeconds()")

    def wait_game(self, seconds):
        """Waits for game time, which runs slower than the clock when frames are slow."""
        until = self.game_seconds() + seconds
        self.page.wait_for(lambda: self.game_seconds() >= until, 60 + seconds * 20,
                           "the game stopped running")

    def locate(self, what):
        return self.page.evaluate(f"crewEscape.locate({json.dumps(what)})")

    def css(self, device):
        return [self.left + device[0] / self.scale, self.top + device[1] / self.scale]

    def screen_of(self, path):
        point = self.page.wait_for(lambda: self.locate("screen " + path), 30,
                                   f"{path} is not on the screen")
        return self.css(point)

    # Input: touch points by their number, or the one mouse kept under the finger's number so
    # that it is let go where it is
    def _mouse(self, kind, at, held):
        """`held`: the left button is down during a move, or is the one pressed or let go."""
        self.page.send("Input.dispatchMouseEvent", {
            "type": kind, "x": at[0], "y": at[1], "button": "left" if held else "none",
            "buttons": 1 if held and kind != "mouseReleased" else 0, "clickCount": 1})

    def _touch(self, kind, points):
        self.page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": finger} for finger, (x, y) in points.items()]})

    def down(self, at, finger=1):
        self.fingers[finger] = at
        if self.touch:
            self._touch("touchStart", self.fingers)
        else:
            self._mouse("mouseMoved", at, False)
            self._mouse("mousePressed", at, True)

    def move(self, at, finger=1):
        self.fingers[finger] = at
        if self.touch:
            self._touch("touchMove", self.fingers)
        else:
            self._mouse("mouseMoved", at, True)

    def up(self, finger=1):
        at = self.fingers.pop(finger)
        if self.touch:
            # A touchEnd lifts the points it lists, the others staying down
            self._touch("touchEnd", {finger: at})
        else:
            self._mouse("mouseReleased", at, True)
        return at

    def tap(self, at, finger=1):
        self.down(at, finger)
        self.wait_game(0.1)
        self.up(finger)

    # Steering
    def press_point(self):
        """Low on the screen, in the middle: the joystick's half, away from the HUD's bars."""
        return [self.left + self.width * 0.5, self.top + self.height * 0.75]

    def full_css(self):
        """A drag in CSS pixels past full deflection."""
        joystick = self.locate("joystick")
        return joystick["radius"] / self.scale * 1.3

    def steer_to(self, goal, press, finger=1, timeout=30, until=None):
        """Holds the crowd's way to a level object's name or a point (x, z) with the pointer down
        at press, until it arrives or an event passes `until`; the pointer stays down."""
        reach = self.full_css()
        started = self.game_seconds()
        since = len(self.events)
        # Where the object stands now, as the script's goto-object takes it: a crewmate that
        # joins on the way follows the crowd from then on
        target = self.locate("object " + goal) if isinstance(goal, str) else goal
        if target is None:
            raise Failed(f"{goal} is not in the level")
        while True:
            if until and any(until(line) for line in self.events[since:] + self.new_events()):
                return
            crowd = self.locate("crowd")
            if crowd is None:
                raise Failed("the crowd is not in the level")
            dx, dz = target[0] - crowd[0], target[1] - crowd[1]
            distance = math.hypot(dx, dz)
            if distance <= ARRIVAL:
                return
            if self.game_seconds() - started > timeout:
                raise Failed(f"the crowd did not reach {goal} within {timeout} game seconds "
                             f"(it is {distance:.1f} away at {crowd}; the joystick: "
                             f"{self.locate('joystick')}; the pointer at {self.fingers})")
            # The joystick's vertical axis points up the screen and towards +z. Full tilt far
            # off, easing near the goal as a player does: the frames of software drawing are
            # slow, so the crowd answers a move late and at full tilt would circle the goal
            tilt = reach * min(1.0, max(0.15, distance / SLOWING))
            self.move([press[0] + dx / distance * tilt, press[1] - dz / distance * tilt], finger)
            time.sleep(0.03)

    def recruit(self, crewmate, press):
        """Steers to where the crewmate stands until it joins: once it follows, it may stand
        on that very spot and keep the crowd from it."""
        self.steer_to(crewmate, press, until=lambda line: line.get("event") == "crewmate_joined"
                      and line.get("name") == crewmate)

    def recruited(self):
        self.new_events()
        return [line["name"] for line in self.events if line.get("event") == "crewmate_joined"]


def check(condition, message):
    if not condition:
        raise Failed(message)


def open_game(browser, base, query, touch, scale):
    context = browser.new_context()
    page = browser.open(f"{base}/index.html?{query}", context, 390, 844, scale, touch)
    return Player(page, touch)


def start_play(player):
    player.wait_panel("Main")
    player.measure()
    player.new_events()
    since = len(player.events)
    player.tap(player.screen_of("MainPanel/Play"))
    player.wait_event(lambda line: line.get("event") == "state_scene" and
                      line.get("value") == "GamePlay", "the tap on play did not start the level",
                      since=since)
    player.wait_game(0.5)


def finish_level(player, press):
    # Into the ship's reach, where the crew walks in on its own
    player.steer_to("Spaceship", press, until=lambda line: line.get("event") in (
        "crewmate_finished", "spaceship_takeoff"))
    player.wait_event(lambda line: line.get("event") == "spaceship_takeoff",
                      "the spaceship did not take off", 60)
    player.up()
    player.wait_panel("Completed")


def joystick_is_sized_like_the_hud(player, press):
    """A drag of half the desktop's full deflection, measured in the HUD's units, deflects it
    by half: on this 3x phone the HUD's canvas has sqrt(1170/1080 * 2532/1920) device pixels
    to a unit, and a full deflection is 240 units (120 pixels in the 540x960 window)."""
    canvas = player.page.evaluate("[document.getElementById('canvas').width,"
                                  "document.getElementById('canvas').height]")
    unit = math.sqrt(canvas[0] / 1080 * canvas[1] / 1920)
    full_css = 240 * unit / player.scale
    player.down(press)
    player.move([press[0] + full_css * 0.5, press[1]])
    player.wait_game(0.2)
    joystick = player.locate("joystick")
    check(joystick["held"], "a press low on the screen did not grab the joystick")
    check(abs(joystick["axes"][0] - 0.5) < 0.05,
          f"half of a full deflection ({full_css * 0.5:.0f} CSS pixels) deflected the joystick "
          f"by {joystick['axes'][0]:.2f}, not 0.5")
    player.move(press)
    player.up()
    return full_css


def a_second_finger_leaves_the_first_alone(player, press):
    player.down(press, 1)
    player.move([press[0], press[1] - player.full_css()], 1)
    player.wait_game(0.2)
    before = player.locate("joystick")
    # Another finger lands in the joystick's half, moves and lifts
    other = [press[0] - player.width * 0.3, press[1] + player.height * 0.1]
    player.down(other, 2)
    player.move([other[0] + 60, other[1] - 60], 2)
    player.wait_game(0.2)
    during = player.locate("joystick")
    player.up(2)
    player.wait_game(0.2)
    after = player.locate("joystick")
    for name, state in (("while a second finger moved", during),
                        ("after it lifted", after)):
        check(state["held"], f"the joystick was let go {name}")
        check(state["origin"] == before["origin"] and
              all(abs(a - b) < 1e-3 for a, b in zip(state["axes"], before["axes"])),
              f"the joystick followed the second finger {name}: {before} then {state}")


def retry_with_a_second_finger(player, press):
    """The first finger steers; a second taps the room bar's retry; on the main panel the first
    finger's drags must not move the crowd."""
    player.new_events()
    since = len(player.events)
    player.tap(player.screen_of("BarRoom/Retry"), 2)
    player.wait_event(lambda line: line.get("event") == "panel_shown" and
                      line.get("panel") == "Main", "retry did not bring the main panel back",
                      since=since)
    player.wait_game(0.2)
    joystick = player.locate("joystick")
    check(not joystick["held"], "on the main panel the first finger still holds the joystick")
    crowd = player.locate("crowd")
    player.move([press[0] + player.full_css(), press[1]], 1)
    player.wait_game(1.0)
    check(player.locate("crowd") == crowd, "the crowd moved on the main panel")
    level_loaded = [line for line in player.events if line.get("event") == "level_loaded"][-1]
    joined = [line for line in player.events if line.get("event") == "crewmate_joined" and
              line["t"] >= level_loaded["t"]]
    check(not joined, f"a crewmate joined before play began: {joined}")
    player.up(1)


def level_1_by_touch(browser, base):
    player = open_game(browser, base, "level=1", True, 3)
    start_play(player)
    check(player.scale == 3, f"the canvas has {player.scale} device pixels to a CSS pixel")
    press = player.press_point()
    full = joystick_is_sized_like_the_hud(player, press)
    player.down(press, 1)
    player.move([press[0], press[1] - player.full_css()], 1)
    player.wait_game(0.3)
    retry_with_a_second_finger(player, press)
    start_play(player)
    a_second_finger_leaves_the_first_alone(player, press)
    for crewmate in ("Crewmate1", "Crewmate2", "Crewmate3"):
        player.recruit(crewmate, press)
    finish_level(player, press)
    check(sorted(set(player.recruited())) == ["Crewmate1", "Crewmate2", "Crewmate3"],
          f"recruited {player.recruited()}")
    sound = player.page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? "
                                 "Module.SDL2.audioContext.state : 'none'")
    check(sound == "running", f"the sound did not start with the first touch ({sound})")
    fullscreen = player.page.evaluate("crewEscape.fullscreen")
    player.page.close()
    return (f"level 1 by touch (full deflection {full:.0f} CSS pixels; sound {sound}; "
            f"full screen asked on the first touch: {fullscreen})")


def level_7_card_swipe_by_touch(browser, base):
    player = open_game(browser, base, "level=7", True, 3)
    start_play(player)
    press = player.press_point()
    player.down(press, 1)
    for crewmate in ("Crewmate1", "Crewmate2", "Crewmate3"):
        player.recruit(crewmate, press)
    # Into the door's volume: the card swipe opens over the level and the crowd stands still
    opened = lambda line: line.get("event") == "minigame_opened"  # noqa: E731
    player.new_events()
    since = len(player.events)
    player.steer_to([0, -6], press, until=opened)
    player.move([press[0], press[1] - player.full_css()], 1)
    player.wait_event(opened, "walking into the door did not open its card swipe", 60, since)
    player.up(1)
    player.wait_game(0.5)
    for attempt in range(3):
        card = player.screen_of("CardReader/Slot/Card")
        player.down(card, 1)
        # Down the slot past both lamps, a few pixels at a time as a finger moves
        travel = player.height * 0.16
        for step in range(1, 13):
            player.move([card[0], card[1] + travel * step / 12], 1)
            time.sleep(0.03)
        player.wait_game(1.0)
        player.up(1)
        try:
            player.wait_event(lambda line: line.get("event") == "minigame_solved",
                              "the card swipe was not solved", 20)
            tries = attempt + 1
            break
        except Failed:
            if attempt == 2:
                raise
    player.wait_event(lambda line: line.get("event") == "door_opened", "the door did not open")
    player.wait_game(0.5)
    player.down(press, 1)
    player.steer_to([0, 4], press)
    finish_level(player, press)
    player.page.close()
    return f"level 7 by touch, its card swiped by a drag ({tries} drag{'s' if tries > 1 else ''})"


def level_1_by_mouse(browser, base):
    player = open_game(browser, base, "level=1", False, 1)
    start_play(player)
    press = player.press_point()
    player.down(press)
    for crewmate in ("Crewmate1", "Crewmate2", "Crewmate3"):
        player.recruit(crewmate, press)
    finish_level(player, press)
    player.page.close()
    return "level 1 by mouse"


SCENARIOS = [level_1_by_touch, level_7_card_swipe_by_touch, level_1_by_mouse]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--out", default=None, help="where the page's log is kept on a failure")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no Chromium to run the touch test in (apt-get install chromium)")
        return SKIP
    if not os.path.isfile(os.path.join(args.site, "crew-escape.wasm")):
        print(f"The page is not built in {args.site}: run scripts/web.sh")
        return 1
    server = ThreadingHTTPServer(("127.0.0.1", 0), partial(Quiet, directory=args.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    # The browser holds sound back until a touch, as a phone's does
    browser = Browser(chromium, ["--autoplay-policy=document-user-activation-required"])
    passed, failed = [], []
    try:
        for scenario in SCENARIOS:
            started = time.monotonic()
            try:
                passed.append(f"{scenario(browser, base)} in {time.monotonic() - started:.0f} s")
            except (Failed, DevToolsError) as error:
                failed.append(f"{scenario.__name__}: {error}")
    finally:
        browser.close()
        server.shutdown()
    for line in passed:
        print("passed: " + line)
    for line in failed:
        print("FAILED: " + line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
