#!/usr/bin/python3
"""The main window as a screen reader meets it: through the AT-SPI bus of a desktop session.

Starts the program in each interface language with a home folder of its own, finds it among the bus's
applications, and fails when its menus, buttons or editor are missing or lack a name, when a control a user
operates has no name, or when a menu item cannot be activated through the bus. Run it inside a session bus and an X
server (make atspi-check starts both); the bus launcher and registry come from at-spi2-core by bus activation.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi

# Long enough for a cold start on a busy machine; the checks poll and go on as soon as the bus answers.
DEADLINE_SECONDS = 60

# What each language must show: the window's title, the menu bar's menus, the buttons of its bars, the editor's
# name and the path to a check item that the check toggles.
EXPECTED = {
    "en": {
        "environment": {"LANG": "en_US.UTF-8", "LANGUAGE": "en_US"},
        "frame": "KALVARO - Quillory",
        "menus": ["File", "Edit", "Settings", "Help"],
        "buttons": ["Load PDF", "Save TXT", "Send Feedback...", "About..."],
        "editor": "Extracted text",
        "toggle": ["Settings", "Word Wrap"],
        "exit": ["File", "Exit"],
    },
    "de": {
        "environment": {"LANG": "de_DE.UTF-8", "LANGUAGE": "de_DE"},
        "frame": "KALVARO - Quillory",
        "menus": ["Datei", "Bearbeiten", "Einstellungen", "Hilfe"],
        "buttons": ["PDF laden", "TXT speichern", "Feedback senden...", "Über..."],
        "editor": "Extrahierter Text",
        "toggle": ["Einstellungen", "Zeilenumbruch"],
        "exit": ["Datei", "Beenden"],
    },
}

# The roles of what a user operates; each needs a name a screen reader can say.
INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_MENU,
    pyatspi.ROLE_PROGRESS_BAR,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
}


class CheckFailed(Exception):
    pass


def wait_for(what, probe):
    """Polls probe until it gives a true value, which it returns; fails with `what` at the deadline."""
    end = time.monotonic() + DEADLINE_SECONDS
    while True:
        try:
            value = probe()
        except Exception:  # The bus answers with errors while the program is still starting or ending.
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise CheckFailed("timed out waiting for " + what)
        time.sleep(0.2)


def children(node):
    return [child for child in node if child is not None]


def walk(node, depth=0):
    """The node and everything below it; AT-SPI trees of Qt windows are shallow, the depth only guards cycles."""
    yield node
    if depth < 40:
        for child in children(node):
            yield from walk(child, depth + 1)


def describe(node):
    return '%s "%s"' % (node.getRoleName(), node.name)


def display_accepts():
    """Whether the X server of DISPLAY takes connections: xvfb-run may return before Xvfb listens."""
    number = os.environ.get("DISPLAY", "").lstrip(":").split(".")[0]
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect("/tmp/.X11-unix/X" + number)
    return True


def find_application(pid):
    for application in children(pyatspi.Registry.getDesktop(0)):
        if application.get_process_id() == pid:
            return application
    return None


def menu_item(menu_bar, path):
    """The item reached from the menu bar by the captions of `path`, as the bus names them."""
    node = menu_bar
    for caption in path:
        # A menu's items sit in its popup menu, the menu item's only child.
        candidates = [child for child in children(node) if child.getRole() != pyatspi.ROLE_SEPARATOR]
        if node is not menu_bar:
            candidates = [item for popup in candidates for item in children(popup)]
        found = [child for child in candidates if child.name == caption]
        if not found:
            raise CheckFailed(
                "no item %r below %s; there are %s" % (caption, describe(node), [c.name for c in candidates])
            )
        node = found[0]
    return node


def activate(item):
    action = item.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not names:
        raise CheckFailed(describe(item) + " offers no action")
    action.doAction(0)
    return names[0]


def read_settings_value(path, key):
    try:
        with open(path, encoding="utf-8-sig") as settings:
            for line in settings:
                if line.strip().startswith(key + "="):
                    return line.strip().split("=", 1)[1]
    except OSError:
        pass
    return None


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def check_language(program, expected):
    with tempfile.TemporaryDirectory(prefix="quillory-atspi-") as home:
        # A program folder of its own without settings: a program folder the user may write is the program's
        # data folder, and the check must neither read nor change the build's.
        program_folder = os.path.join(home, "program")
        shutil.copytree(
            os.path.dirname(program),
            program_folder,
            copy_function=link_or_copy,
            ignore=shutil.ignore_patterns("settings.ini", "temp*.txt", "start.sh"),
        )
        program = os.path.join(program_folder, os.path.basename(program))
        environment = dict(os.environ)
        environment.update(expected["environment"])
        environment.pop("LC_ALL", None)
        environment.pop("LC_MESSAGES", None)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "KALVARO"))
        # The update check is off, so that the program contacts no server.
        with open(os.path.join(config, "KALVARO", "Quillory.conf"), "w", encoding="utf-8") as store:
            store.write("[Settings]\nShowUpdate=0\n")
        environment.update(
            {
                "HOME": home,
                "XDG_CONFIG_HOME": config,
                "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_RUNTIME_DIR": runtime,
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_QPA_PLATFORM": "xcb",
            }
        )
        settings_file = os.path.join(program_folder, "settings.ini")
        process = subprocess.Popen([program], env=environment, stdin=subprocess.DEVNULL)
        try:
            return check_window(process, expected, settings_file)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


def check_window(process, expected, settings_file):
    problems = []
    application = wait_for("the program on the bus", lambda: find_application(process.pid))
    frame = wait_for(
        "the main window",
        lambda: next((c for c in children(application) if c.getRole() == pyatspi.ROLE_FRAME), None),
    )
    if frame.name != expected["frame"]:
        problems.append("the window is named %r" % frame.name)
    nodes = wait_for("the window's controls", lambda: [n for n in walk(frame)] if frame.childCount else None)

    menu_bar = next((n for n in nodes if n.getRole() == pyatspi.ROLE_MENU_BAR), None)
    if menu_bar is None:
        raise CheckFailed("no menu bar")
    menus = [child.name for child in children(menu_bar)]
    if menus != expected["menus"]:
        problems.append("the menu bar holds %s" % menus)

    buttons = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    for caption in expected["buttons"]:
        if caption not in buttons:
            problems.append("no button %r among %s" % (caption, buttons))

    editors = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == expected["editor"]]
    if not editors:
        problems.append("no editor named %r" % expected["editor"])
    elif not editors[0].getState().contains(pyatspi.STATE_EDITABLE):
        problems.append("the editor is not editable")

    for node in nodes:
        if node.getRole() in INTERACTIVE_ROLES and not node.name.strip():
            parent = node.parent
            problems.append("no name: %s in %s" % (describe(node), describe(parent) if parent else "nothing"))

    # A check item activated through the bus flips its mark, and the program stores the new choice.
    toggle = menu_item(menu_bar, expected["toggle"])
    was_checked = toggle.getState().contains(pyatspi.STATE_CHECKED)
    activate(toggle)
    wait_for(
        "%s to change its mark" % describe(toggle),
        lambda: toggle.getState().contains(pyatspi.STATE_CHECKED) != was_checked,
    )
    stored = "ON" if not was_checked else "OFF"
    wait_for("WordWrap=%s in %s" % (stored, settings_file), lambda: read_settings_value(settings_file, "WordWrap") == stored)

    # Exit, activated through the bus, ends the program; the bus may not get its answer from a program that ended.
    exit_item = menu_item(menu_bar, expected["exit"])
    try:
        activate(exit_item)
    except Exception:
        pass
    try:
        status = process.wait(DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        raise CheckFailed("%s did not end the program" % describe(exit_item))
    if status != 0:
        problems.append("the program ended with status %d" % status)
    return len(nodes), problems


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_atspi.py PATH-OF-QUILLORY")
    program = os.path.abspath(sys.argv[1])
    wait_for("the X server of DISPLAY", display_accepts)
    failed = False
    for language, expected in EXPECTED.items():
        try:
            count, problems = check_language(program, expected)
        except CheckFailed as failure:
            count, problems = 0, [str(failure)]
        for problem in problems:
            print("%s: %s" % (language, problem))
        print("%s: %d elements seen through AT-SPI, %d problems" % (language, count, len(problems)))
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
