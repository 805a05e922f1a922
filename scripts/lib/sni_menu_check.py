"""The tray menu on a desktop whose tray speaks StatusNotifierItem, checked
from the desktop's side (run by scripts/desktop_check.sh inside its own
session bus, on its X display):

  1. A StatusNotifierWatcher with a host stands for the desktop's tray.
  2. The program's tray item registers with it and exports a menu
     (com.canonical.dbusmenu): the exit item first, the two languages with
     the one in use checked, the about item.
  3. Choosing the exit item there (the desktop sends the "clicked" event)
     ends the program with exit status 0.

    python3 sni_menu_check.py BINARY X_DISPLAY SIM_DIR WORK_DIR
"""

import os
import subprocess
import sys

import dbus
from check_report import Checks, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY, DISPLAY, SIM_DIR, WORK = sys.argv[1:5]
check = Checks()


def registered_items(log_path):
    try:
        with open(log_path) as log:
            return [line.split() for line in log if line.strip()]
    except FileNotFoundError:
        return []


def menu_items(layout):
    """(id, label, toggle-state) of each item of a GetLayout answer."""
    _, (_, _, children) = layout
    items = []
    for child in children:
        item_id, props, _ = child
        items.append((int(item_id), str(props.get("label", "")),
                      int(props.get("toggle-state", -1))))
    return items


def main():
    tray_log = os.path.join(WORK, "sni-items.log")
    watcher = subprocess.Popen([sys.executable, os.path.join(HERE, "sni_watcher.py"), tray_log])
    bus = dbus.SessionBus()
    wait_for("the StatusNotifierWatcher",
             lambda: bus.name_has_owner("org.kde.StatusNotifierWatcher"))
    env = dict(os.environ, DISPLAY=":" + DISPLAY, QUELLIX_DEBUG="1",
               QUELLIX_INSTANCE_NAME="quellix-sni-%d" % os.getpid(),
               QUELLIX_DOCUMENTS_DIR=os.path.join(WORK, "documents"),
               QUELLIX_MACHINE_STORE=os.path.join(WORK, "machine.ini"))
    env.pop("QT_QPA_PLATFORM", None)
    log = open(os.path.join(WORK, "sni.log"), "w")
    program = subprocess.Popen([BINARY, "--sim-dir=" + SIM_DIR], env=env, stdout=log,
                               stderr=subprocess.STDOUT)
    try:
        run(bus, tray_log, program)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()
        watcher.terminate()
        watcher.wait()
    return check.exit_status(os.path.join(WORK, "sni.log"), 2000)


def run(bus, tray_log, program):
    items = []
    check("the program registered its tray item",
          lambda: items.extend(wait_for("a registered item",
                                        lambda: registered_items(tray_log))) or items)
    if not items:
        return
    name, path = items[0]
    item = bus.get_object(name, path)
    props = dbus.Interface(item, "org.freedesktop.DBus.Properties")
    menu_path = []

    def exported():
        menu_path.append(str(props.Get("org.kde.StatusNotifierItem", "Menu")))
        menu = dbus.Interface(bus.get_object(name, menu_path[-1]), "com.canonical.dbusmenu")
        return menu_items(menu.GetLayout(0, -1, dbus.Array([], signature="s")))

    # The menu gets its items once the start-up sequence has loaded the language.
    if not check("the item exports a menu",
                 lambda: wait_for("the menu's items", lambda: len(exported()) >= 4)):
        return
    entries = exported()
    labels = [label for _, label, _ in entries]
    print("      menu: %s" % ", ".join(
        label + (" (checked)" if state == 1 else "") for _, label, state in entries))
    check("its first item is the exit item", lambda: labels[0] in ("Exit", "退出"))
    states = [state for _, label, state in entries[1:3]]
    check("the language in use, and only it, is checked", lambda: states.count(1) == 1)
    menu = dbus.Interface(bus.get_object(name, menu_path[-1]), "com.canonical.dbusmenu")
    menu.Event(entries[0][0], "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))
    status = []
    check("choosing it ends the program", lambda: status.append(
        wait_for("the program's end", lambda: program.poll() is not None, 10)) or True)
    check("with exit status 0 (was %s)" % program.returncode, lambda: program.returncode == 0)


if __name__ == "__main__":
    sys.exit(main())
