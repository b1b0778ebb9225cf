"""The window as a screen reader and the desktop meet it, through AT-SPI.

Run by accessibility_check.sh inside a private session bus (with the
accessibility bus it starts) on an X display: starts the real program, checks
what Orca would be told (push buttons named "Run" and "Convert", path boxes
named and labelled by their steps, named folder buttons), walks the keyboard's
reading order with Tab, runs a list by typing its path and pressing Enter in
the box, and presses "Open folder" and "Open report" as a screen reader's user
would: the desktop's program (the test's own) is asked for the folder and the
report, and the box stays open. A second program whose desktop cannot open
folders shows the box with the folder's path instead.

    accessibility_check.py PROGRAM SCRATCH-FOLDER
"""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, SCRATCH = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def wait_for(find, what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went away while looked at
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit("accessibility_check: no " + what)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find_all(root, role=None, name=None):
    return [
        node
        for node in walk(root)
        if (role is None or node.getRole() == role) and (name is None or node.name == name)
    ]


def focused(root):
    for node in walk(root):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def text_of(node):
    return node.queryText().getText(0, -1) if node.getRole() == pyatspi.ROLE_LABEL else node.name


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def focus_window(pid):
    ids = wait_for(
        lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Kestrin$"],
            capture_output=True, text=True).stdout.split(),
        "window to give the keyboard to")
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=True)


def box_saying(app, start):
    """The window (a frame or dialog to ATK) one of whose labels begins with `start`."""
    for dialog in [node for node in app if node.getRole() in (pyatspi.ROLE_DIALOG,
                                                             pyatspi.ROLE_FRAME)]:
        for label in find_all(dialog, pyatspi.ROLE_LABEL):
            if text_of(label).replace("\n", " ").startswith(start):
                return dialog
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("click", "press", "activate"):
            action.doAction(i)
            return
    raise SystemExit("accessibility_check: %s cannot be pressed" % node.name)


def opened():
    try:
        with open(os.path.join(SCRATCH, "opened")) as record:
            return record.read().splitlines()
    except FileNotFoundError:
        return []


def start(environment):
    process = subprocess.Popen([PROGRAM], env=environment)
    app = wait_for(lambda: application(process.pid), "Kestrin among AT-SPI's applications")
    wait_for(lambda: find_all(app, pyatspi.ROLE_PUSH_BUTTON, "Run"), "Run button")
    return process, app


def run_list(process, app, list_path):
    """Types the list's path into its box and presses Enter there; returns the box that follows."""
    box = find_all(app, pyatspi.ROLE_TEXT, "1. Find the file:")[0]
    box.queryEditableText().setTextContents(list_path)
    focus_window(process.pid)
    box.queryComponent().grabFocus()
    wait_for(lambda: focused(app) is not None and focused(app).name == "1. Find the file:",
             "focus in the payee box")
    key("Return")
    return wait_for(lambda: box_saying(app, "File is ready."), "box saying File is ready.")


list_folder = os.path.join(SCRATCH, "lists")
os.makedirs(list_folder)
list_path = os.path.join(list_folder, "payees.txt")
with open(list_path, "w") as out:
    out.write("1;270123456;NORTHWIND TRADERS LLC;\n2;412550198;MARIA GARCIA;\n")

environment = dict(os.environ)
process, app = start(environment)
try:
    # What a screen reader is told of each control.
    for name in ("Run", "Convert", "Choose the payee list", "Choose the results file"):
        buttons = find_all(app, pyatspi.ROLE_PUSH_BUTTON, name)
        check(len(buttons) == 1, "one push button named %r (%d)" % (name, len(buttons)))
        for button in buttons:
            states = button.getState()
            check(states.contains(pyatspi.STATE_FOCUSABLE), name + " is focusable")
            check(states.contains(pyatspi.STATE_SENSITIVE), name + " is enabled")
    check(not [p for p in find_all(app, pyatspi.ROLE_PANEL) if p.name in ("Run", "Convert")],
          "Run and Convert are no unnamed panels")
    for name, label in (("1. Find the file:", "1.  Find the file:"),
                        ("5. Find the results file:", "5.  Find the results file:")):
        boxes = find_all(app, pyatspi.ROLE_TEXT, name)
        check(len(boxes) == 1, "one text box named %r" % name)
        for box in boxes:
            check(label in labelled_by(box), "%r is labelled by %r: %r" % (name, label,
                                                                           labelled_by(box)))

    # The keyboard's reading order, from the payee box round to it again.
    focus_window(process.pid)
    first = find_all(app, pyatspi.ROLE_TEXT, "1. Find the file:")[0]
    first.queryComponent().grabFocus()
    wait_for(lambda: focused(app) is not None and focused(app).name == "1. Find the file:",
             "focus in the payee box")
    order = []
    for _ in range(6):
        key("Tab")
        before = order[-1] if order else "1. Find the file:"
        node = wait_for(lambda: focused(app) if focused(app) is not None and
                        focused(app).name != before else None, "focus to move on Tab")
        order.append(node.name)
    check(order == ["Choose the payee list", "Run", "5. Find the results file:",
                    "Choose the results file", "Convert", "1. Find the file:"],
          "Tab goes in reading order: %r" % order)

    # A run from the keyboard, and the success box's buttons pressed as a
    # screen reader presses them.
    ready = run_list(process, app, list_path)
    names = [b.name for b in find_all(ready, pyatspi.ROLE_PUSH_BUTTON)]
    check(names == ["Open folder", "Open report", "OK"], "the success box's buttons: %r" % names)
    extents = ready.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    screen = pyatspi.Registry.getDesktop(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(extents.x >= 0 and extents.y >= 0 and extents.x + extents.width <= screen.width and
          extents.y + extents.height <= screen.height, "the success box is on the screen")
    press(find_all(ready, pyatspi.ROLE_PUSH_BUTTON, "Open folder")[0])
    # GIO hands a local file to the program as its path (or its file:// URI).
    folder_uri = "file://" + list_folder
    wait_for(lambda: list_folder in opened() or folder_uri in opened(),
             "folder opened by the desktop's file manager")
    check(box_saying(app, "File is ready.") is not None, "the box stays open after Open folder")
    press(find_all(ready, pyatspi.ROLE_PUSH_BUTTON, "Open report")[0])
    report = os.path.join(list_folder, "Potential Errors.txt")
    wait_for(lambda: report in opened() or folder_uri + "/Potential%20Errors.txt" in opened(),
             "report opened in the desktop's text program")
    press(find_all(ready, pyatspi.ROLE_PUSH_BUTTON, "OK")[0])
    wait_for(lambda: box_saying(app, "File is ready.") is None, "the box closed by OK")
finally:
    process.terminate()
    process.wait()

# A desktop whose file manager cannot be started: the path to copy instead.
broken = dict(environment)
broken["XDG_CONFIG_HOME"] = os.path.join(SCRATCH, "broken-config")
broken["XDG_DATA_HOME"] = os.path.join(SCRATCH, "broken-data")
process, app = start(broken)
try:
    ready = run_list(process, app, list_path)
    press(find_all(ready, pyatspi.ROLE_PUSH_BUTTON, "Open folder")[0])
    wait_for(lambda: box_saying(app, "No file manager could be opened."),
             "box with the folder's path to copy")
    check(len(opened()) == 2, "nothing more was opened: %r" % opened())
finally:
    process.terminate()
    process.wait()

if failures:
    raise SystemExit("accessibility_check: %d failed" % len(failures))
print("accessibility_check: all passed")
