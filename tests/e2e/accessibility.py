#!/usr/bin/python3
"""Reads the running program's accessibility tree (AT-SPI, as a screen reader does) and checks
one stage of the end-to-end accessibility test: python3 accessibility.py STAGE [ARG...].
Prints what is missing and exits 1; for "row", prints the screen point of a slide list row."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def program():
    # The registry learns of the program a moment after its first window appears.
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Pixane":
                return app
        time.sleep(0.1)
    fail("the program is not in the accessibility tree")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name, tries=50):
    for _ in range(tries):
        try:
            for node in walk(root):
                if node.getRole() == role and node.name == name:
                    return node
        except GLib.GError:
            pass  # a part went away while the tree was walked (a list refilled): walk it again
        time.sleep(0.1)
    fail("no %s named %r" % (role, name))


def states(node):
    return set(node.getState().getStates())


def actions(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def selector_window(folder):
    app = program()
    window = find(app, pyatspi.ROLE_FRAME, "Pixane 2.1 Win9x/NT")
    for name in ("System menu", "Minimize", "Close"):
        button = find(window, pyatspi.ROLE_PUSH_BUTTON, name)
        if "Press" not in actions(button):
            fail("the caption button %r has no press action" % name)
    find(window, pyatspi.ROLE_COMBO_BOX, "Drive")
    find(window, pyatspi.ROLE_LIST, "Folders")
    files = find(window, pyatspi.ROLE_LIST, "Files")
    names = sorted(row.name for row in children(files))
    if names != ["a.bmp", "b.bmp"]:
        fail("the file list reads %s" % names)
    spin = find(window, pyatspi.ROLE_SPIN_BUTTON, "Seconds per slide")
    value = spin.queryValue()
    if (value.currentValue, value.minimumValue, value.maximumValue) != (10, 0, 360):
        fail("the spin button reads %s in %s..%s" %
             (value.currentValue, value.minimumValue, value.maximumValue))
    find(window, pyatspi.ROLE_STATUS_BAR, folder)
    return window


def slide_list(window):
    return find(window, pyatspi.ROLE_LIST, "Files Added to slide show")


def stage_start(folder):
    window = selector_window(folder)
    if slide_list(window).childCount != 0:
        fail("the slide list is not empty at start")


def stage_row(folder, index):
    """After Add All: the entries are list items; prints the centre of row INDEX on screen."""
    entries = slide_list(selector_window(folder))
    for _ in range(50):
        if entries.childCount == 2:
            break
        time.sleep(0.1)
    rows = children(entries)
    texts = [row.name for row in rows]
    if texts != [folder + "/a.bmp", folder + "/b.bmp"]:
        fail("the slide list reads %s" % texts)
    for row in rows:
        if row.getRole() != pyatspi.ROLE_LIST_ITEM:
            fail("an entry is a %s, not a list item" % row.getRoleName())
        if pyatspi.STATE_SELECTED in states(row) or pyatspi.STATE_FOCUSED in states(row):
            fail("an entry is selected or focused before any click")
    box = rows[int(index)].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x + box.width // 2, box.y + box.height // 2)


def stage_clicked(folder):
    """After a click on the second entry: it is selected and focused, the first neither."""
    first, second = children(slide_list(selector_window(folder)))
    for _ in range(50):
        if {pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED} <= states(second):
            break
        time.sleep(0.1)
    else:
        fail("the clicked entry is not selected and focused")
    if states(first) & {pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED}:
        fail("the first entry took the click's states")


def stage_show(picture):
    """During the show: a window named after the show, its picture named by its file."""
    show = find(program(), pyatspi.ROLE_FRAME, "Pixane slide show")
    shown = [node for node in walk(show) if node.getRole() == pyatspi.ROLE_IMAGE and
             pyatspi.STATE_SHOWING in states(node)]
    if [node.name for node in shown] != [picture]:
        fail("the show's pictures read %s" % [node.name for node in shown])


def stage_about():
    about = find(program(), pyatspi.ROLE_FRAME, "About Pixane")
    links = [node for node in walk(about) if node.getRole() == pyatspi.ROLE_LINK]
    if sorted(node.name for node in links) != ["Check Version", "by the Pixane developers"]:
        fail("the About box's links read %s" % [node.name for node in links])
    for link in links:
        if "Press" not in actions(link):
            fail("the link %r has no press action" % link.name)
    # The version link's action asks its question, as a click does.
    next(node for node in links if node.name == "Check Version").queryAction().doAction(0)


STAGES = {"start": stage_start, "row": stage_row, "clicked": stage_clicked,
          "show": stage_show, "about": stage_about}

if __name__ == "__main__":
    STAGES[sys.argv[1]](*sys.argv[2:])
