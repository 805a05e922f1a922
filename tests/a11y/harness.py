"""Accessibility cases run against the real program (see run.sh).

Each case starts the program afresh, drives it only through AT-SPI and
checks what a screen reader would read.  Prints one line per case and a
closing "N passed, N failed" line; exits 1 when any case failed."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi

from atspi_client import (Program, children, describe, do_action, enable_accessibility, find,
                          has_state, showing, wait_for, walk)

BINARY = os.environ["QUELLIX_BINARY"]
# The program's debug output goes to its log, where the cases read it.
os.environ.setdefault("QUELLIX_DEBUG", "1")
# Roles that only group other nodes: they need no name of their own.
GROUPING_ROLES = {pyatspi.ROLE_PANEL, pyatspi.ROLE_LAYERED_PANE, pyatspi.ROLE_FILLER,
                  pyatspi.ROLE_GROUPING}


def control(root, name):
    return wait_for("control %s" % name, lambda: find(root, description=name))


def settled_main(program):
    """The main window once start-up is over: the simulated devices are
    connected and their tabs shown (start-up may still show or raise the
    window before that)."""
    main = program.window("MainWnd")
    for tab in ("kb_tab", "ms_tab", "mp_tab"):
        wait_for("%s shown" % tab, lambda: showing(control(main, tab)))
    return main


def selected(node):
    return has_state(node, pyatspi.STATE_CHECKED) or has_state(node, pyatspi.STATE_SELECTED)


def case_device_tabs_switch_the_page(program):
    main = program.window("MainWnd")
    pages = {"kb_tab": "kb_page", "ms_tab": "ms_page", "mp_tab": "mp_page"}
    # The devices' connections select their tabs as they come: start once
    # all three are there and their reads are done.
    for tab_name in pages:
        wait_for("%s shown" % tab_name, lambda: showing(control(main, tab_name)))
    time.sleep(1.0)
    for tab_name, page_name in pages.items():
        tab = wait_for("%s shown" % tab_name,
                       lambda: showing(control(main, tab_name)) and control(main, tab_name))
        assert tab.getRole() == pyatspi.ROLE_PAGE_TAB, describe(tab)
        assert tab.name, "the tab %s has no name" % tab_name
        do_action(tab, "press")
        wait_for("%s selected" % tab_name, lambda: selected(control(main, tab_name)))
        wait_for("%s shown" % page_name, lambda: showing(control(main, page_name)))
        others = [other for other in pages.values() if other != page_name]
        wait_for("%s hidden" % " and ".join(others),
                 lambda: not any(showing(control(main, other)) for other in others))


def case_slider_value_reads_and_sets(program):
    main = settled_main(program)
    time.sleep(1.0)  # the connections select their own tabs first
    do_action(control(main, "ms_tab"), "press")
    slider = wait_for("a slider shown on the mouse page",
                      lambda: find(main, role=pyatspi.ROLE_SLIDER, only_showing=True))
    value = slider.queryValue()
    low, high = value.minimumValue, value.maximumValue
    assert low < high, "%s: range %s..%s" % (describe(slider), low, high)
    target = low + 1 if value.currentValue != low + 1 else low + 2
    value.currentValue = target
    wait_for("%s at %s" % (describe(slider), target),
             lambda: slider.queryValue().currentValue == target)


def case_check_box_toggles(program):
    main = settled_main(program)
    time.sleep(1.0)  # the connections select their own tabs first
    do_action(control(main, "mp_tab"), "press")
    box = wait_for("a check box shown on the pad page",
                   lambda: find(main, role=pyatspi.ROLE_CHECK_BOX, only_showing=True))
    before = has_state(box, pyatspi.STATE_CHECKED)
    do_action(box, "toggle")
    wait_for("%s toggled" % describe(box),
             lambda: has_state(box, pyatspi.STATE_CHECKED) != before)


def case_every_shown_control_has_a_role_and_a_name(program):
    # A device that connects selects its own tab: start once all are there.
    main = settled_main(program)
    time.sleep(1.0)
    missing = []
    for tab_name in ("kb_tab", "ms_tab", "mp_tab"):
        do_action(control(main, tab_name), "press")
        wait_for("%s selected" % tab_name, lambda: selected(control(main, tab_name)))
        time.sleep(0.2)
        for node in walk(main):
            if not showing(node) or node.getRole() in GROUPING_ROLES:
                continue
            if node.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID) or not node.name:
                missing.append("%s on %s" % (describe(node), tab_name))
    assert not missing, "controls without a role or a name:\n  " + "\n  ".join(
        sorted(set(missing)))


# Key codes of the virtual X server's default keymap.
KEY_TAB, KEY_SPACE = 23, 65


def press_key(code):
    pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_PRESSRELEASE)


def focused(root):
    return next((n for n in walk(root) if has_state(n, pyatspi.STATE_FOCUSED)), None)


def case_keyboard_reaches_and_presses_the_tabs(program):
    main = settled_main(program)
    wait_for("the main window active", lambda: has_state(main, pyatspi.STATE_ACTIVE))
    # Tab from nothing focused: the first tab of the caption, then the next.
    press_key(KEY_TAB)
    first = wait_for("a focused control", lambda: focused(main))
    press_key(KEY_TAB)
    def moved():
        now = focused(main)
        return now if now is not None and now.description != first.description else None
    second = wait_for("the focus moved", moved)
    assert second.getRole() == pyatspi.ROLE_PAGE_TAB, describe(second)
    press_key(KEY_SPACE)
    wait_for("%s selected by Space" % describe(second), lambda: selected(second))


def case_minimise_button_iconifies_the_window(program):
    main = settled_main(program)
    do_action(control(main, "minbtn"), "press")
    wait_for("the main window iconified", lambda: has_state(main, pyatspi.STATE_ICONIFIED) or
             not showing(main))


def case_palette_dialog_picks_a_colour(program):
    main = settled_main(program)
    time.sleep(1.0)  # the connections select their own tabs first
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_rich_Op_tab"), "press")
    button = wait_for("the first DPI colour shown",
                      lambda: showing(control(main, "ms_DPIcolor_btn_1")) and
                      control(main, "ms_DPIcolor_btn_1"))
    do_action(button, "press")
    dialog = program.window("UIPalletDialog")
    palette = control(dialog, "Pallet")
    assert palette.getRole() == pyatspi.ROLE_COLOR_CHOOSER, describe(palette)
    palette.queryValue().currentValue = 0x00FF00
    wait_for("the green pick", lambda: palette.queryValue().currentValue == 0x00FF00)
    do_action(control(dialog, "okbtn"), "press")
    wait_for("the dialog closed", lambda: not any(
        w.description == "UIPalletDialog" and showing(w) for w in program.windows()))


def case_about_window_opens_and_closes(program):
    main = program.window("MainWnd")
    do_action(control(main, "menubtn"), "press")
    # Menus are popups: they are found among their owner window's children.
    menu = wait_for("the menu", lambda: find(main, description="DuiMenuWnd"))
    do_action(control(menu, "About_setting"), "press")
    about = program.window("UICOPYRIGHT")
    do_action(control(about, "closebtn"), "press")
    wait_for("the about window closed", lambda: not any(
        w.description == "UICOPYRIGHT" and showing(w) for w in program.windows()))


def case_close_button_ends_the_program(program):
    main = settled_main(program)
    do_action(control(main, "closebtn"), "press")
    wait_for("the program to end", lambda: program.process.poll() is not None, timeout=20)



# The lighting page of each device tab.
LIGHTING_PAGES = {"mp_tab": "mp_deng_page", "ms_tab": "ms_deng_page", "kb_tab": "kb_deng_page"}
# Words of the program's output that must not follow a click.
TROUBLE = ("warning", "critical", "lighting: not built yet", "qpainter", "qwidget")


def case_lighting_pages_click_through(program):
    """Presses every button and option and moves every slider of the three
    lighting pages; the program's output says nothing about it."""
    main = settled_main(program)
    time.sleep(1.0)
    before = len(program.output().splitlines())
    pressed = 0
    for tab, page in LIGHTING_PAGES.items():
        do_action(control(main, tab), "press")
        wait_for("%s selected" % tab, lambda: selected(control(main, tab)))
        time.sleep(0.2)
        for node in list(walk(control(main, page))):
            if not showing(node) or not has_state(node, pyatspi.STATE_ENABLED):
                continue
            role = node.getRole()
            if role == pyatspi.ROLE_SLIDER:
                value = node.queryValue()
                value.currentValue = value.minimumValue
                pressed += 1
            elif role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX,
                          pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON):
                action = node.queryAction()
                names = [action.getName(i).lower() for i in range(action.nActions)]
                for wanted in ("press", "toggle"):
                    if wanted in names:
                        do_action(node, wanted)
                        pressed += 1
                        break
            time.sleep(0.02)
    time.sleep(0.5)
    assert pressed > 60, "only %d controls pressed" % pressed
    assert program.process.poll() is None, "the program ended"
    lines = program.output().splitlines()[before:]
    trouble = [line for line in lines if any(word in line.lower() for word in TROUBLE)]
    assert not trouble, "the output after the clicks:\n  " + "\n  ".join(trouble[:20])


class ServedSimulator:
    """quellix-sim serving the three devices in a folder of its own, for the
    cases that fault a device while the program runs."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="quellix-a11y-sim-")
        self.tool = os.path.join(os.path.dirname(BINARY), "quellix-sim")
        self.process = subprocess.Popen([self.tool, "serve", "--dir", self.dir],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the simulator serving", lambda: any(
            name.endswith(".sock") for name in os.listdir(self.dir)))

    def command(self, *words):
        subprocess.run([self.tool, *words, "--dir", self.dir], check=True,
                       stdout=subprocess.DEVNULL)

    def slot_memory(self, model):
        """The device's slot memory as `quellix-sim dump` shows it."""
        out = subprocess.run([self.tool, "dump", model, "--dir", self.dir], check=True,
                             capture_output=True, text=True).stdout
        memory, inside = [], False
        for line in out.splitlines():
            if line.startswith("slot memory"):
                inside = True
            elif inside and line.startswith("  ") and ":" in line:
                memory += [int(b, 16) for b in line.split(":", 1)[1].split()]
            elif inside:
                break
        return memory

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def case_refused_write_is_shown_with_its_reason(program):
    """The mouse refuses what it is sent for a while (status 0xFF); a DPI
    stage moved on the mouse page brings a message box that says so.  The
    lighting stream meets the refusals too (it goes on quietly), so the
    fault lasts long enough for the write to meet one."""
    main = settled_main(program)
    time.sleep(1.0)
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_rich_Op_tab"), "press")
    slider = wait_for("the DPI stage 3 slider shown",
                      lambda: showing(control(main, "ms_DPI3_slider")) and
                      control(main, "ms_DPI3_slider"))
    program.simulator.command("status", "mouse", "0xFF", "400")
    value = slider.queryValue()
    value.currentValue = value.minimumValue + 1
    box = program.window("MsgWnd")
    text = control(box, "MessageText").name
    assert "0xFF" in text, "the box does not give the reason: %r" % text
    assert "command 6" in text, "the box does not name the request: %r" % text
    do_action(control(box, "confirm_btn"), "press")
    wait_for("the box closed", lambda: not any(
        w.description == "MsgWnd" and showing(w) for w in program.windows()))
    lines = [line for line in program.output().splitlines() if "message_device_failed" in line]
    assert len(lines) == 1 and "0xff" in lines[0], "not one debug line: %r" % lines


case_refused_write_is_shown_with_its_reason.served = True


def choose(combo, index):
    """Chooses a combo's item by pressing it, as a screen reader user does."""
    items = [c for c in children(combo) if c.getRole() == pyatspi.ROLE_LIST_ITEM]
    assert len(items) > index, "%s has %d items" % (combo.description, len(items))
    do_action(items[index], "press")
    wait_for("item %d of %s chosen" % (index, combo.description),
             lambda: selected(items[index]))


def open_mouse_button(main, button):
    """The mouse's key page with `button` chosen for editing."""
    time.sleep(1.0)
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_key_Op_tab"), "press")
    key = wait_for("%s shown" % button,
                   lambda: showing(control(main, button)) and control(main, button))
    do_action(key, "toggle")
    wait_for("the function panel shown", lambda: showing(control(main, "ms_tab_function")))


def dump_section(simulator, model, title):
    """The hex bytes of a section of `quellix-sim dump` as one list."""
    out = subprocess.run([simulator.tool, "dump", model, "--dir", simulator.dir], check=True,
                         capture_output=True, text=True).stdout
    lines = out.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(title))
    values = []
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        values += line.split(":", 1)[1].split()
    return values


def case_key_page_saves_a_button_to_the_device(program):
    """Mouse tab, Keys, the forward button, DPI cycle, save to device: the
    mouse's key page 0 holds 13 03 00 in slot 3, and the macro memory holds
    the library's image."""
    mouse_dir = os.path.join(os.environ["QUELLIX_DOCUMENTS_DIR"], "Quellix T417 Gaming Mouse pad",
                             "ms")
    os.makedirs(mouse_dir, exist_ok=True)
    with open(os.path.join(mouse_dir, "msMacro.ini"), "w") as f:
        f.write("[MACROCOUNT]\ncount=1\n[MACRONAME]\n0=burst\n")
    with open(os.path.join(mouse_dir, "burst.mac"), "w") as f:
        f.write("[MACROACTIONCOUNT]\ncount=2\n[MACROACTION]\n"
                "0=5,0,138,4,1,keyboard_key_A\n1=0,0,10,4,0,keyboard_key_A\n")
    main = settled_main(program)
    open_mouse_button(main, "ms_key_3")
    choose(control(main, "ms_key_fct_combo"), 4)
    dpi = wait_for("the DPI functions shown",
                   lambda: showing(control(main, "ms_key_fct_combo_14")) and
                   control(main, "ms_key_fct_combo_14"))
    choose(dpi, 2)
    wait_for("the button reads its function", lambda: "DPI cycle" in control(main, "ms_key_3").name)
    do_action(control(main, "ms_key_butt_prosave"), "press")
    wait_for("the mouse has the function", lambda: dump_section(
        program.simulator, "mouse", "key page 0")[9:12] == ["13", "03", "00"], timeout=20)
    macro = dump_section(program.simulator, "mouse", "macro memory")
    # 16 + 2 + 4 + 2 x 4 = 30 bytes: one macro of two actions.
    assert macro[:4] == ["aa", "55", "1e", "00"], "not the library's image: %r" % macro[:8]


case_key_page_saves_a_button_to_the_device.served = True


def data_folder(kind):
    """The program's data folder of a device kind ("ms", "kb") in the case's
    documents folder."""
    return os.path.join(os.environ["QUELLIX_DOCUMENTS_DIR"], "Quellix T417 Gaming Mouse pad", kind)


def macro_file_actions(path):
    """The "MACROACTION" lines of a macro or pattern file (UTF-16 with BOM or
    UTF-8), in order, up to its count."""
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8")
    sections, section = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = sections.setdefault(line[1:-1], {})
        elif "=" in line and section is not None:
            key, value = line.split("=", 1)
            section[key] = value
    count = int(sections.get("MACROACTIONCOUNT", {}).get("count", "0"))
    return [sections["MACROACTION"][str(i)] for i in range(count)]


def set_checked(main, name, wanted):
    box = control(main, name)
    if has_state(box, pyatspi.STATE_CHECKED) != wanted:
        do_action(box, "toggle")
    wait_for("%s %s" % (name, "on" if wanted else "off"),
             lambda: has_state(control(main, name), pyatspi.STATE_CHECKED) == wanted)


def shown_control(main, name):
    return wait_for("%s shown" % name,
                    lambda: showing(control(main, name)) and control(main, name))


def list_items(main, name):
    return [c for c in children(control(main, name)) if c.getRole() == pyatspi.ROLE_LIST_ITEM]


def xdotool(*words):
    subprocess.run(["xdotool", *words], check=True)


def type_into(node, text):
    """Clicks into an edit where a screen reader says it is and types, as a
    person with the keyboard does."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(extents.x + extents.width // 2),
            str(extents.y + extents.height // 2), "click", "1")
    wait_for("%s focused" % describe(node), lambda: has_state(node, pyatspi.STATE_FOCUSED))
    xdotool("type", "--delay", "80", text)


def screenshot(name):
    """With QUELLIX_A11Y_SHOTS set, the main window as it is now goes there."""
    folder = os.environ.get("QUELLIX_A11Y_SHOTS")
    if not folder:
        return
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                             "Quellix T417 Gaming Mouse pad Driver"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["import", "-window", window, os.path.join(folder, name)], check=True)


def unnamed_controls(root):
    """Shown controls a screen reader can only call by their layout name."""
    return ["%s" % describe(node) for node in walk(root)
            if showing(node) and node.getRole() not in GROUPING_ROLES and
            (not node.name or node.name == node.description)]


def case_mouse_macro_records_typed_keys(program):
    """Mouse tab, Macros: a new macro records "ab" typed on the keyboard
    with the fixed 50 ms delays and without mouse events; saved, its file
    holds the four key actions."""
    main = settled_main(program)
    time.sleep(1.0)
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_macro_Op_tab"), "press")
    do_action(shown_control(main, "ms_macro_btn_name_add"), "press")
    wait_for("the new macro listed", lambda: [i.name for i in list_items(
        main, "ms_MacroName_list")] == ["name_1"])
    set_checked(main, "ms_macro_keyboard_event", True)
    for option in ("ms_macro_mouse_click", "ms_macro_mouse_roller", "ms_macro_mouse_move"):
        set_checked(main, option, False)
    set_checked(main, "ms_macro_check_time", True)
    record = control(main, "ms_macro_btn_redio")
    do_action(record, "toggle")
    wait_for("the recording on", lambda: has_state(record, pyatspi.STATE_CHECKED) and
             "armed (mode 2" in program.output())
    xdotool("type", "--delay", "120", "ab")
    wait_for("four actions listed", lambda: len(list_items(main, "ms_Macro_list")) == 4)
    do_action(record, "toggle")
    wait_for("the recording off", lambda: not has_state(record, pyatspi.STATE_CHECKED))
    names = [item.name for item in list_items(main, "ms_Macro_list")]
    assert names[0].startswith("A, Press, 50"), names
    screenshot("macro-recorded.png")
    # Every control of the page, the action editor and the inserts has a
    # name of its own.
    page = control(main, "ms_macro_page")
    do_action(list_items(main, "ms_Macro_list")[1], "press")
    wait_for("the key action open", lambda: showing(control(main, "ms_macro_combo_upordown")))
    assert control(main, "ms_macro_combo_upordown").name == "Press or release"
    missing = unnamed_controls(page)
    do_action(control(main, "ms_macro_btn_shubiao"), "toggle")
    wait_for("the inserts shown", lambda: showing(control(main, "ms_mouse_x_left_edit")))
    missing += unnamed_controls(page)
    do_action(control(main, "ms_macro_btn_shubiao"), "toggle")
    assert not missing, "controls without a name:\n  " + "\n  ".join(sorted(set(missing)))
    do_action(control(main, "ms_macro_btn_save"), "press")
    wait_for("the save/cancel pane gone",
             lambda: not showing(control(main, "ms_macro_tab_saveorcancel")))
    actions = macro_file_actions(os.path.join(data_folder("ms"), "name_1.mac"))
    assert actions == ["5,0,138,4,1,keyboard_key_A", "5,0,10,4,0,keyboard_key_A",
                       "5,0,138,5,1,keyboard_key_B", "0,0,10,5,0,keyboard_key_B"], actions


def pattern_image(folder):
    """The image a save sends from the four pattern files: magic, size,
    count, offsets, then each pattern's count and its actions' first four
    fields."""
    blocks = [macro_file_actions(os.path.join(folder, "name_%d.cur" % n)) for n in range(1, 5)]
    size = 16 + 6 * len(blocks) + 4 * sum(len(b) for b in blocks)
    image = [0xAA, 0x55, size & 0xFF, size >> 8, len(blocks), 0] + [0] * 10
    offsets, body, at = [], [], 16 + 2 * len(blocks)
    for block in blocks:
        offsets += [at & 0xFF, at >> 8]
        body += [len(block) & 0xFF, len(block) >> 8, 0, 0]
        for action in block:
            body += [int(field) & 0xFF for field in action.split(",")[:4]]
        at += 4 + 4 * len(block)
    return ["%02x" % b for b in image + offsets + body]


def case_pattern_step_edit_reaches_the_file_and_the_mouse(program):
    """Mouse tab, Patterns: pattern 2, step 3, 300 typed as the horizontal
    distance and 125 as the delay; the pattern's file has the step at once,
    and the save to device gives the mouse the four files' image.  A second
    start keeps the edited file."""
    main = settled_main(program)
    time.sleep(1.0)
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_cursor_Op_tab"), "press")
    do_action(shown_control(main, "ms_gun_op_1"), "toggle")
    wait_for("pattern 2 chosen", lambda: selected(control(main, "ms_gun_op_1")))
    do_action(control(main, "ms_bullet_op_2"), "toggle")
    wait_for("step 3 shown", lambda: control(main, "bullet_select_index").name == "3")
    distance = control(main, "ms_cursor_x_eidt")
    type_into(distance, "300")
    wait_for("the distance shown clamped", lambda: distance.queryText().getText(0, -1) == "255")
    type_into(control(main, "ms_cursor_delay_eidt"), "125")
    path = os.path.join(data_folder("ms"), "name_2.cur")
    wait_for("the step in the file", lambda: macro_file_actions(path)[15:17] == [
        "12,0,5,0,0,mouse_move_to_down_text", "0,0,4,255,0,mouse_move_to_right_text"])
    assert len(macro_file_actions(path)) == 180
    screenshot("patterns-edited.png")
    missing = unnamed_controls(control(main, "ms_cursor_page"))
    assert not missing, "controls without a name:\n  " + "\n  ".join(missing)
    do_action(control(main, "ms_bulletdate_save_btn"), "press")
    expected = pattern_image(data_folder("ms"))
    wait_for("the mouse has the patterns", lambda: dump_section(
        program.simulator, "mouse", "pointer memory")[:len(expected)] == expected, timeout=20)
    edited = macro_file_actions(path)
    program.stop()
    again = Program(BINARY, ("--sim-dir=" + program.simulator.dir,))
    try:
        settled_main(again)
        time.sleep(1.0)
        assert macro_file_actions(path) == edited, "the second start replaced the pattern"
    finally:
        again.stop()


case_pattern_step_edit_reaches_the_file_and_the_mouse.served = True


def case_key_page_captures_a_typed_key(program):
    """Mouse tab, Keys, the back button, keyboard key with LCtrl as the
    modifier, then the A key typed on the keyboard (xdotool): the capture
    field names it, the button reads "Left Ctrl + A", and after saving the
    mouse's slot 4 holds 20 01 04."""
    main = settled_main(program)
    open_mouse_button(main, "ms_key_4")
    choose(control(main, "ms_key_fct_combo"), 6)
    modifier = wait_for("the modifier combo shown",
                        lambda: showing(control(main, "ms_key_fct_combo_31")) and
                        control(main, "ms_key_fct_combo_31"))
    choose(modifier, 1)
    subprocess.run(["xdotool", "key", "a"], check=True)
    field = control(main, "ms_key_fct_edit_21")
    wait_for("the capture field names the key", lambda: field.queryText().getText(0, -1) == "A")
    wait_for("the button reads its function",
             lambda: control(main, "ms_key_4").name == "Left Ctrl + A")
    do_action(control(main, "ms_key_butt_prosave"), "press")
    wait_for("the mouse has the function", lambda: dump_section(
        program.simulator, "mouse", "key page 0")[12:15] == ["20", "01", "04"], timeout=20)


case_key_page_captures_a_typed_key.served = True
REPORT_RATE = 14  # byte of a mouse slot


def performance_page(main):
    do_action(control(main, "ms_tab"), "press")
    do_action(control(main, "ms_rich_Op_tab"), "press")
    return wait_for("the report rate shown", lambda: showing(control(main, "ms_report_fct_combo"))
                    and control(main, "ms_report_fct_combo"))


def other_rate(combo, not_this=None):
    """A report rate item other than the chosen one and `not_this` (an
    index): its index and its node."""
    items = [n for n in walk(combo) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
    assert len(items) == 4, "%d rates" % len(items)
    index = next(i for i in range(len(items)) if i != not_this and
                 not has_state(items[i], pyatspi.STATE_SELECTED))
    return index, items[index]


def choose_rate(combo, not_this=None):
    index, item = other_rate(combo, not_this)
    do_action(item, "press")
    return index


def close_boxes(program):
    for window in program.windows():
        if window.description == "MsgWnd" and showing(window):
            do_action(control(window, "confirm_btn"), "press")


def case_a_slow_mouse_does_not_hold_the_window(program):
    """The mouse answers a second late: a report rate chosen on its page
    still lets the pad tab come up at once, and reaches the mouse later."""
    main = settled_main(program)
    time.sleep(1.0)
    combo = performance_page(main)
    program.simulator.command("latency", "mouse", "1000000")
    # Found before the clock starts: finding a control walks the whole tree.
    rate, item = other_rate(combo)
    tab, page = control(main, "mp_tab"), control(main, "mp_page")
    started = time.monotonic()
    do_action(item, "press")
    do_action(tab, "press")
    wait_for("the pad page shown", lambda: selected(tab) and showing(page), timeout=5,
             step=0.01)
    elapsed = time.monotonic() - started
    print("  report rate chosen, pad page shown after %.0f ms" % (elapsed * 1000))
    # A window that waited on the mouse would show the page only once the
    # write had gone through; this one shows it while the mouse is still busy.
    assert program.simulator.slot_memory("mouse")[REPORT_RATE] != rate, \
        "the pad page came up only after the mouse had the rate (%.2f s)" % elapsed
    wait_for("the rate in the mouse's live slot",
             lambda: program.simulator.slot_memory("mouse")[REPORT_RATE] == rate, timeout=30)
    program.simulator.command("latency", "mouse", "0")
    close_boxes(program)  # the mouse answered too late: the write is reported


case_a_slow_mouse_does_not_hold_the_window.served = True


def case_reset_returns_the_page_to_the_slot_the_mouse_is_on(program):
    """Slot 3, then a confirmed reset: the page shows slot 1, the mouse is
    on slot 0, and a report rate chosen then goes into slot 0."""
    main = settled_main(program)
    time.sleep(1.0)
    combo = performance_page(main)
    memory = program.simulator.slot_memory
    do_action(control(main, "ms_profile_2"), "toggle")
    wait_for("the mouse on slot 3", lambda: memory("mouse")[0] == 2)
    wait_for("slot 3 shown", lambda: selected(control(main, "ms_profile_2")))
    slot3_rate = memory("mouse")[2 * 64 + REPORT_RATE]

    do_action(control(main, "ms_one_profile_default"), "press")
    question = program.window("MsgWnd")
    assert "factory" in control(question, "MessageText").name.lower(), \
        control(question, "MessageText").name
    do_action(control(question, "confirm_btn"), "press")
    wait_for("the reset done", lambda: any(
        w.description == "MsgWnd" and showing(w) and
        "back to its factory" in (control(w, "MessageText").name or "")
        for w in program.windows()))
    close_boxes(program)
    wait_for("slot 1 shown", lambda: selected(control(main, "ms_profile_0")))
    assert not selected(control(main, "ms_profile_2")), "slot 3 still lit"
    assert memory("mouse")[0] == 0, "the mouse is on slot %d" % memory("mouse")[0]

    rate = choose_rate(combo, not_this=slot3_rate)
    wait_for("the rate in slot 0", lambda: memory("mouse")[REPORT_RATE] == rate)
    assert memory("mouse")[2 * 64 + REPORT_RATE] == slot3_rate, "slot 3 was written"


case_reset_returns_the_page_to_the_slot_the_mouse_is_on.served = True


def case_dpi_stages_the_mouse_cannot_store_are_not_offered(program):
    main = settled_main(program)
    time.sleep(1.0)
    performance_page(main)
    for name in ("ms_DPI4_slider", "ms_DPIcolor_btn_4"):
        node = control(main, name)
        assert showing(node) and has_state(node, pyatspi.STATE_ENABLED), describe(node)
    for stage in (5, 6):
        for name in ("ms_DPI%d_slider" % stage, "ms_DPIcolor_btn_%d" % stage):
            node = control(main, name)
            assert not (showing(node) and has_state(node, pyatspi.STATE_ENABLED)), \
                "%s is offered" % describe(node)


CASES = [
    case_device_tabs_switch_the_page,
    case_slider_value_reads_and_sets,
    case_check_box_toggles,
    case_keyboard_reaches_and_presses_the_tabs,
    case_every_shown_control_has_a_role_and_a_name,
    case_palette_dialog_picks_a_colour,
    case_lighting_pages_click_through,
    case_about_window_opens_and_closes,
    case_minimise_button_iconifies_the_window,
    case_close_button_ends_the_program,
    case_refused_write_is_shown_with_its_reason,
    case_key_page_saves_a_button_to_the_device,
    case_key_page_captures_a_typed_key,
    case_a_slow_mouse_does_not_hold_the_window,
    case_reset_returns_the_page_to_the_slot_the_mouse_is_on,
    case_dpi_stages_the_mouse_cannot_store_are_not_offered,
    case_mouse_macro_records_typed_keys,
    case_pattern_step_edit_reaches_the_file_and_the_mouse,
]
# Cases run only when named.
PENDING_CASES = []


def dump(argv):
    """Prints the shown part of the main window's tree (after selecting the
    page named by the argument, such as ms_tab)."""
    from atspi_client import dump_tree
    enable_accessibility()
    program = Program(BINARY)
    try:
        main = program.window("MainWnd")
        for tab in argv:
            do_action(control(main, tab), "press")
            wait_for("%s selected" % tab, lambda: selected(control(main, tab)))
            time.sleep(0.3)
        sys.stdout.write("%s %r [%s]\n" % (main.getRoleName(), main.name, main.description))
        dump_tree(main, sys.stdout, 1)
    finally:
        program.stop()
    return 0


def main(argv):
    if argv and argv[0] == "--dump":
        return dump(argv[1:])
    if argv:
        wanted = [c for c in CASES + PENDING_CASES if any(a in c.__name__ for a in argv)]
    else:
        wanted = CASES
    enable_accessibility()
    passed = failed = 0
    for case in wanted:
        started = time.monotonic()
        program = None
        simulator = None
        # Each case keeps its profiles and macros in a documents folder of
        # its own, and the language in a machine store of its own (the
        # machine's /etc/quellix/machine.ini, which a user's language choice
        # writes, would make the cases read Chinese texts).
        documents = tempfile.mkdtemp(prefix="quellix-a11y-docs-")
        os.environ["QUELLIX_DOCUMENTS_DIR"] = documents
        os.environ["QUELLIX_MACHINE_STORE"] = os.path.join(documents, "machine.ini")
        try:
            if getattr(case, "served", False):
                simulator = ServedSimulator()
                program = Program(BINARY, ("--sim-dir=" + simulator.dir,))
                program.simulator = simulator
            else:
                program = Program(BINARY)
            case(program)
            passed += 1
            print("PASS %s (%.1f s)" % (case.__name__[5:], time.monotonic() - started))
        except Exception:
            failed += 1
            print("FAIL %s" % case.__name__[5:])
            traceback.print_exc(file=sys.stdout)
            if program is not None:
                if program.process.poll() is not None:
                    print("the program ended with %d; its output:" % program.process.returncode)
                else:
                    print("the program's last output:")
                print(program.output()[-3000:])
        finally:
            if program is not None:
                program.stop()
            if simulator is not None:
                simulator.stop()
            shutil.rmtree(documents, ignore_errors=True)
        sys.stdout.flush()
    print("a11y: %d passed, %d failed" % (passed, failed))
    return 1 if failed or not wanted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
