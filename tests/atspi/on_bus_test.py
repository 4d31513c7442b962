"""What a screen reader reads of Quillet's and Kelvo's windows over the real
accessibility bus: each program runs on its own display and buses
(bus_session.py) with the simulators behind it, and this test reads and
drives it through the AT-SPI client library only, as assistive technology
does: names, roles, the checked state, the Text interface and the events
that tell a listening reader of a change.

Run one case: on_bus_test.py <Case>; the programs are named by the
variables QUILLET and KELVO, the sample personality file by KELVO_SAMPLES.
"""

import os
import sys
import time
import unittest
import warnings

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_session import BusSession  # noqa: E402

# The client library marks calls that its Python layer still makes.
warnings.filterwarnings("ignore", category=DeprecationWarning)

WAIT = 20  # seconds any one thing may take to appear or change

# The configuration file a case opens at start: the header, the lines it
# sets (a fresh start's values for the rest) and the apply line.
CONFIG_HEADER = '"Quillet Configuration File (Version 3.x.x)","Verification Line"'
CONFIG_APPLY = '"[ApplyNow]","This applies the Config Form changes above"'


def config_file(lines):
    return "\r\n".join([CONFIG_HEADER, '"[SerialMode]",1', *lines, CONFIG_APPLY]) + "\r\n"


class OnTheBus(unittest.TestCase):
    """One program on its own desktop; pyatspi is imported once the
    desktop's buses are there."""

    program = None  # the environment variable naming the program
    title = None  # the program's name on the bus

    def setUp(self):
        self.session = BusSession(startup_timeout=WAIT)
        self.addCleanup(self.session.close)
        self.sim_dir = os.path.join(self.session.dir, "sim")
        os.makedirs(self.sim_dir, mode=0o700)

    def launch(self, args=(), env=None):
        path = os.environ.get(self.program)
        self.assertTrue(path and os.access(path, os.X_OK), f"{self.program} names no program: {path!r}")
        self.process = self.session.start([path, *args], env={"QUILLET_SIM_DIR": self.sim_dir, **(env or {})})
        import pyatspi

        self.pyatspi = pyatspi
        # A method call may wait on a busy program (the sanitizers slow it down), never for ever.
        pyatspi.setTimeout(10000, WAIT * 1000)
        self.app = self.wait_for(self.application, "the program on the bus")

    def write(self, name, text):
        path = os.path.join(self.session.dir, name)
        with open(path, "w", newline="") as f:
            f.write(text)
        return path

    # ---------------------------------------------------------------- waiting

    def wait_for(self, probe, what, timeout=WAIT):
        """The first true answer of `probe`, asked until `timeout` passes."""
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                self.fail(f"the program ended ({self.process.returncode}) while waiting for {what}:\n"
                          + self.session.output())
            try:
                found = probe()
            except Exception:  # an object gone or not there yet: ask again
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                self.fail(f"no {what} within {timeout} s; the program said:\n" + self.session.output()[-2000:])
            self.pump(0.05)

    def pump(self, seconds):
        """Lets the client library take in the events on the bus meanwhile."""
        from gi.repository import GLib

        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == self.title and app.childCount > 0:
                return app
        return None

    # ---------------------------------------------------------------- reading

    def on_screen(self, name, role=None, root=None):
        """Every control of that name (and role) on the screen."""
        return self.walk(root, [(name, role)])[(name, role)]

    def walk(self, root, wanted):
        """For each (name, role) wanted (role None for any), the controls on
        the screen that match; what lies in a hidden page or window is not
        walked."""
        found = {w: [] for w in wanted}

        def visit(node, depth):
            if node is None or depth > 60 or not self.has(node, "STATE_SHOWING"):
                return
            name = node.name
            for w in wanted:
                if name == w[0] and (w[1] is None or node.getRoleName() == w[1]):
                    found[w].append(node)
            for i in range(node.childCount):
                visit(node.getChildAtIndex(i), depth + 1)

        visit(root or self.app, 0)
        return found

    def showing(self, name, role=None, root=None):
        """The one control of that name (and role) on the screen, waited for."""
        return self.all_showing([(name, role)], root)[0]

    def all_showing(self, wanted, root=None):
        """The one control of each (name, role) on the screen, waited for."""

        def probe():
            found = self.walk(root, wanted)
            return [found[w][0] for w in wanted] if all(len(found[w]) == 1 for w in wanted) else None

        return self.wait_for(probe, "one control each of " + ", ".join(repr(n) for n, _ in wanted) + " on the screen")

    def window(self, title):
        return self.wait_for(lambda: next((self.app.getChildAtIndex(i) for i in range(self.app.childCount)
                                           if self.app.getChildAtIndex(i).name == title), None),
                             f"window {title!r}")

    def has(self, node, state):
        return node.getState().contains(getattr(self.pyatspi, state))

    def text(self, node):
        """What a label shows, through its Text interface."""
        return node.queryText().getText(0, -1)

    def act(self, node, action):
        names = [node.queryAction().getName(i) for i in range(node.queryAction().nActions)]
        self.assertIn(action, names, node.name)
        node.queryAction().doAction(names.index(action))

    def assertShows(self, node, expected):
        self.wait_for(lambda: self.text(node) == expected, f"{node.name!r} showing {expected!r}")
        self.assertEqual(self.text(node), expected)

    def assertCharactersWhereShown(self, node):
        """The first and the last character of a label lie in the label on
        the screen, the first left of the last, and the character at the
        centre of each is that one."""
        coords = self.pyatspi.DESKTOP_COORDS
        text = node.queryText()
        count = text.characterCount
        self.assertGreater(count, 1, node.name)
        label = node.queryComponent().getExtents(coords)
        boxes = {}
        for offset in (0, count - 1):
            x, y, width, height = text.getCharacterExtents(offset, coords)
            where = f"{node.name!r} character {offset} at {(x, y, width, height)} in {tuple(label)}"
            self.assertTrue(width > 0 and height > 0, where)
            self.assertTrue(label.x <= x and x + width <= label.x + label.width, where)
            self.assertTrue(label.y <= y and y + height <= label.y + label.height, where)
            self.assertEqual(text.getOffsetAtPoint(x + width // 2, y + height // 2, coords), offset, where)
            boxes[offset] = (x, y, width, height)
        self.assertLess(boxes[0][0], boxes[count - 1][0], node.name)
        self.assertEqual(text.getOffsetAtPoint(label.x - 5, label.y - 5, coords), -1, node.name)

    def listen(self, *kinds):
        """The events of these kinds from now on, as (kind, source name, text)."""
        heard = []

        def take(event):
            heard.append((event.type, event.source.name, event.any_data if isinstance(event.any_data, str) else None))

        self.pyatspi.Registry.registerEventListener(take, *kinds)
        self.addCleanup(self.pyatspi.Registry.deregisterEventListener, take, *kinds)
        return heard


class QuilletOnTheBus(OnTheBus):
    program = "QUILLET"
    title = "Quillet"

    def start_quillet(self, config_lines, sim_lines):
        config = self.write("test.spi", config_file(config_lines))
        sim = self.write("sim.conf", "\n".join(sim_lines) + "\n")
        self.launch([config], env={"QUILLET_ADAPTER": "sim", "QUILLET_SIM_CONFIG": sim})
        self.main = self.window("Quillet")

    def open_tab(self, caption):
        self.act(self.showing(caption, "page tab", self.main), "Press")


class MainWindowBits(QuilletOnTheBus):
    def test_a_bit_cell_is_a_check_box_and_the_received_bits_are_texts(self):
        # Binary entry, 8 bits; the device answers the first word with 5A.
        self.start_quillet(['"[BinaryMode]",#TRUE#', '"[SPIWordLength]","8"'], ["device = scripted", "reply = 5A"])
        send = self.showing("Word to Send bit 3", "check box")
        received = dict(zip((1, 2, 3), self.all_showing([(f"Word Received bit {b}", "label") for b in (1, 2, 3)])))
        self.assertFalse(self.has(send, "STATE_CHECKED"))
        self.assertEqual([self.text(received[b]) for b in (1, 2, 3)], ["0", "0", "0"])
        heard = self.listen("object:state-changed:checked", "object:text-changed:insert")

        def checked_events():
            return [e for e in heard if e[0] == "object:state-changed:checked" and e[1] == "Word to Send bit 3"]

        # Each toggle changes the state, and a reader that keeps what it
        # read is told so.
        for count, (action, checked) in enumerate((("Toggle", True), ("Toggle", False), ("Press", True)), 1):
            self.act(send, action)
            self.wait_for(lambda: self.has(send, "STATE_CHECKED") == checked, f"bit 3 checked {checked}")
            self.wait_for(lambda: len(checked_events()) == count, f"state-changed event {count} of bit 3")
        self.assertEqual(send.name, "Word to Send bit 3")

        self.act(self.showing("Send Once", "push button", self.main), "Press")
        # 5A = 0101 1010: bits 1 and 3 set, bit 2 clear.
        self.assertShows(received[1], "1")
        self.assertShows(received[3], "1")
        self.assertEqual(self.text(received[2]), "0")
        self.assertEqual(received[3].name, "Word Received bit 3")
        self.wait_for(lambda: ("object:text-changed:insert", "Word Received bit 3", "1") in heard,
                      "the text-changed event of bit 3")
        self.assertNotIn("Word Received bit 2", [e[1] for e in heard])
        self.assertEqual(len(checked_events()), 3, heard)


class MainWindowHex(QuilletOnTheBus):
    def test_the_received_hex_word_is_a_text(self):
        # Hex entry, 16 bits; the Corvin model answers the first word with 3C A5.
        self.start_quillet(['"[BinaryMode]",#FALSE#', '"[SPIWordLength]","16"'], ["device = corvin", "reply = 3C A5"])
        received = self.showing("Word Received (DO) in hex", "label")
        self.assertEqual(self.text(received), "")
        entry = self.showing("Word to Send (DI)", "text")
        entry.queryEditableText().setTextContents("1234")
        self.assertShows(entry, "1234")
        self.act(self.showing("Send Once", "push button", self.main), "Press")
        self.assertShows(received, "3CA5")
        self.assertEqual(received.name, "Word Received (DO) in hex")
        self.assertCharactersWhereShown(received)


class TesselTab(QuilletOnTheBus):
    def test_the_read_back_bits_flags_and_failure_are_on_the_bus(self):
        self.start_quillet(['"[EnableTessel]",1'],
                           ["pspi_device = tessel", "tessel_flags = 3 05", "tessel_flags = 4 04"])
        self.open_tab("Tessel")
        *bits, failure, refresh = self.all_showing([*[(f"Bit Read PSPI bit {i}", "label") for i in range(8)],
                                                    ("CAN bus failure", "label"), ("Refresh period", "label")])
        flag_names = ("CANF0", "CANF1", "CANF2")
        flags = dict(zip(flag_names, self.all_showing([(name, "check box") for name in flag_names])))
        self.assertEqual([self.text(b) for b in bits], ["0"] * 8)
        self.assertEqual(self.text(failure), "No CAN BUS failure")
        self.assertEqual(self.text(refresh), "500")
        self.assertFalse(any(self.has(f, "STATE_CHECKED") for f in flags.values()))

        # Each frame is read by its own title, the refresh frame inside the
        # flag frame too, and holds what its title says.
        titles = ("State diagram", "NSTB", "SlewRate", "Flags", "Refresh")
        frames = self.walk(None, [(title, "panel") for title in titles])
        self.assertEqual({title: len(frames[(title, "panel")]) for title in titles}, {title: 1 for title in titles})
        flag_frame, refresh_frame = frames[("Flags", "panel")][0], frames[("Refresh", "panel")][0]
        self.assertEqual(refresh_frame.parent.name, "Flags")
        self.assertEqual(refresh_frame.parent.getRoleName(), "panel")
        refresh_controls = [("Refresh ON", "radio button"), ("Refresh OFF", "radio button"),
                            ("Refresh period in ms", "scroll bar"), ("Refresh period", "label")]
        inside = self.walk(refresh_frame, refresh_controls)
        self.assertEqual([len(inside[c]) for c in refresh_controls], [1] * len(refresh_controls))
        self.assertEqual(len(self.walk(flag_frame, [("CAN bus failure", "label")])[("CAN bus failure", "label")]), 1)

        self.act(self.showing("OK: read flag row 3", "push button"), "Press")
        # Flag register 3 reads 05: bits 0 and 2.
        self.assertShows(bits[0], "1")
        self.assertEqual([self.text(b) for b in bits], ["1", "0", "1", "0", "0", "0", "0", "0"])
        self.assertShows(failure, "CANH short to gnd")
        self.assertTrue(self.has(flags["CANF0"], "STATE_CHECKED"))
        self.assertFalse(self.has(flags["CANF1"], "STATE_CHECKED"))
        self.assertTrue(self.has(flags["CANF2"], "STATE_CHECKED"))


class CorvinPanel(QuilletOnTheBus):
    def test_the_echo_labels_device_identification_watchdog_and_mode_are_texts(self):
        # The marker file C:\CorvinCVBopt.txt offers the adapter versions.
        c_root = os.path.join(self.session.env["XDG_CONFIG_HOME"], "quillet", "c")
        os.makedirs(c_root)
        open(os.path.join(c_root, "CorvinCVBopt.txt"), "w").close()
        self.start_quillet(['"[EnableCorvinC]",1'], ["device = corvin", "corvin_status = 20"])
        self.open_tab("SBC Corvin Family")
        panel = self.window("CorvinA - CorvinB - CorvinCS - CorvinCD")
        # The tabs and the adapter-version options stand on every page.
        ram, interrupts, sequence, diagram, version = self.all_showing(
            [("RAM", "page tab"), ("Interrupts", "page tab"), ("Sequencial Mode", "page tab"),
             ("Diagram", "page tab"), ("Spanlink version for CorvinC", "radio button")], panel)
        self.act(ram, "Press")
        sent, received, write = self.all_showing(
            [("Sent word", "label"), ("Received word", "label"), ("Write RAM A", "push button")], panel)
        self.assertEqual(self.text(sent), "Sent : 25 - 80")
        self.assertEqual(self.text(received), "Received :    -")
        self.act(write, "Press")
        self.assertShows(sent, "Sent : 42 - 00")
        self.assertShows(received, "Received : 20 - 00")
        self.assertEqual((sent.name, received.name), ("Sent word", "Received word"))
        self.assertCharactersWhereShown(received)

        self.act(interrupts, "Press")
        self.act(self.showing("Register address high (b7=1)", "page tab", panel), "Press")
        identification, read = self.all_showing(
            [("Device identification", "label"), ("Device ID read", "push button")], panel)
        self.assertEqual(self.text(identification), "Device ID")
        self.act(read, "Press")
        self.assertShows(identification, "5V - CorvinCD - v2.0")
        # The read's bit cells are check boxes, checked where E9 has a 1.
        cells = self.all_showing([(f"Rev-{bit}", "check box") for bit in range(5)], panel)
        self.assertEqual([self.has(cell, "STATE_CHECKED") for cell in cells], [True, False, False, True, False])

        # The adapter's watchdog frame is there for its CorvinC version.
        self.act(version, "Toggle")
        self.act(sequence, "Press")
        self.assertShows(self.showing("Watchdog state", "label", panel), "Watch Dog is OFF")

        # The mode poll reads the device's mode (Init at start).
        self.act(diagram, "Press")
        mode, poll = self.all_showing([("Mode read", "label"), ("Auto Mode reading", "check box")], panel)
        self.assertEqual(self.text(mode), "Mode")
        self.act(poll, "Toggle")
        self.assertShows(mode, "Initialization Mode")
        self.assertEqual(mode.name, "Mode read")


class PelmarCPanel(QuilletOnTheBus):
    def test_the_interrupt_source_keeps_its_name_and_shows_the_source(self):
        # The ISR reads 6: a forced wake-up.
        self.start_quillet(['"[EnablePelmarC]",1'], ["device = pelmarc", "system_status = 8", "status = F 6"])
        self.open_tab("PelmarC - SBC LIN 2.5G")
        panel = self.window("SBC LIN 2.5G - PelmarC")
        source = self.showing("Interrupt source", "label", panel)
        self.assertEqual(self.text(source), "No Interrupt")
        isr1 = self.showing("ISR1", "label", panel)
        self.assertEqual(isr1.description, "Not read")

        self.act(self.showing("ISR", "push button", panel), "Press")
        self.assertShows(source, "Forced Wake-up")
        self.assertCharactersWhereShown(source)
        self.assertEqual(source.name, "Interrupt source")
        self.assertEqual(self.on_screen("Forced Wake-up", root=panel), [])
        self.wait_for(lambda: isr1.description == "High", "ISR1 described as set")
        sent, received = self.all_showing([("Sent word", "label"), ("Received word", "label")], panel)
        self.assertShows(sent, "Sent : F0")
        self.assertShows(received, "Read : 86")


class KelvoStatus(OnTheBus):
    program = "KELVO"
    title = "Kelvo"

    def test_the_status_panels_are_named_and_show_the_erase(self):
        samples = os.environ.get("KELVO_SAMPLES", "")
        self.launch(env={"KELVOLINK_DEVICE": "sim"})
        chooser = self.window("Kelvo")
        self.showing("File name:", "text", chooser).queryEditableText().setTextContents(
            os.path.join(samples, "sample.imp"))
        self.act(self.showing("Open", "push button", chooser), "Press")
        manager = self.window("Kelvo Manager")
        action, result, address = self.all_showing([("Action", "label"), ("Result", "label"), ("Address", "label")],
                                                   manager)
        self.assertShows(action, "-----")
        self.assertEqual(self.text(result), ".....")
        self.assertEqual(self.text(address), "-----")

        self.act(self.showing("Erase FLASH", "push button", manager), "Press")
        self.act(self.showing("OK", "push button", self.window("Successful")), "Press")
        self.assertShows(action, "BULK ERASE")
        self.assertShows(result, "Done Successfully...")
        self.assertCharactersWhereShown(result)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[1:]], verbosity=2)
