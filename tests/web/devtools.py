"""Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe:
JSON messages ended by a NUL byte on the browser's file descriptors 3 and 4), so the browser
tests need no WebSocket library. One browser serves several pages, each in a browser context
of its own (its own storage and service workers) or in a shared one, as a reload would."""
import json
import os
import signal
import subprocess
import tempfile
import threading
import time


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, extra_flags=()):
        self._profile = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        # The browser reads its commands on descriptor 3 and writes its answers on 4
        # (through spare numbers first, as the pipes' own may be 3 or 4)
        wiring = (f'exec "$0" "$@" 20<&{to_browser_read} 21>&{from_browser_write} '
                  f'{to_browser_read}<&- {from_browser_write}>&- 3<&20 4>&21 20<&- 21>&-')
        self._process = subprocess.Popen(
            ["bash", "-c", wiring, chromium, "--headless=new", "--no-sandbox",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
             "--mute-audio", "--remote-debugging-pipe", f"--user-data-dir={self._profile.name}",
             *extra_flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(to_browser_read, from_browser_write), start_new_session=True)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._condition = threading.Condition()
        self._closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self._condition:
                    if "id" in data:
                        self._answers[data["id"]] = data
                    else:
                        self._events.append(data)
                    self._condition.notify_all()
        with self._condition:
            self._closed = True
            self._condition.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        with self._condition:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._condition:
            while number not in self._answers:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise DevToolsError(f"{method}: no answer")
                self._condition.wait(left)
            answer = self._answers.pop(number)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def events(self, method, session=None):
        with self._condition:
            return [event["params"] for event in self._events
                    if event.get("method") == method and event.get("sessionId") == session]

    def new_context(self):
        return self.send("Target.createBrowserContext")["browserContextId"]

    def open(self, url, context=None, width=390, height=844, scale=3, touch=True):
        """A page in the context, at a phone's size; returns it once its document has loaded."""
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        target = self.send("Target.createTarget", params)["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"]
        page = Page(self, target, session)
        page.send("Page.enable")
        page.send("Runtime.enable")
        page.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        if touch:
            page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.navigate(url)
        return page

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except (DevToolsError, OSError):
            pass
        try:
            self._process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self._process.pid, signal.SIGKILL)
            self._process.wait()
        os.close(self._to_browser)
        self._profile.cleanup()


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        loaded = len(self.browser.events("Page.loadEventFired", self.session))
        self.send("Page.navigate", {"url": url})
        self.wait_for(lambda: len(self.browser.events("Page.loadEventFired", self.session))
                      > loaded, 60, "the page did not load")

    def evaluate(self, expression, timeout=60):
        answer = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True}, timeout)
        if "exceptionDetails" in answer:
            raise DevToolsError(f"{expression}: {answer['exceptionDetails'].get('text')} "
                                f"{answer['exceptionDetails'].get('exception', {})}")
        return answer["result"].get("value")

    def wait_for(self, test, timeout, what, every=0.1):
        deadline = time.monotonic() + timeout
        while True:
            value = test()
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(what)
            time.sleep(every)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
