"""Checks that say ok or FAIL with their reason, counted, for the desktop
check scripts; and waiting for a condition with a limit."""

import time


class Checks:
    """check(what, condition): runs the condition, prints ok or FAIL (with
    the exception that made it fail) and counts the failures."""

    def __init__(self, indent=""):
        self.failures = 0
        self.indent = indent

    def __call__(self, what, condition):
        try:
            ok = bool(condition())
        except Exception as error:  # noqa: BLE001 - a failed check says why
            ok = False
            what += " (%s)" % error
        print("%s%s  %s" % (self.indent, "ok  " if ok else "FAIL", what), flush=True)
        if not ok:
            self.failures += 1
        return ok

    def exit_status(self, log_path, tail=3000):
        """1 after a failure, with the end of the program's log shown; else 0."""
        if not self.failures:
            return 0
        with open(log_path, errors="replace") as log:
            print("the program's output (last lines):")
            print(log.read()[-tail:])
        return 1


def wait_for(what, probe, timeout=20.0):
    """The probe's first true value within the timeout, else AssertionError."""
    until = time.monotonic() + timeout
    while time.monotonic() < until:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("no %s within %.0f s" % (what, timeout))
