"""A private desktop for a program under test, read over the real
accessibility bus: an X server (Xvfb), a D-Bus session bus and the AT-SPI
bus of at-spi2-core, all started here and ended when the session closes,
also when a test fails. Nothing of the user's own desktop, settings or
display is touched: every directory is a fresh temporary one, the display
number is the one Xvfb finds free.

Every wait is bounded. The process keeps every process it started (and
what those start in turn) as its descendants, so that closing the session,
or the test runner ending this process, ends them all."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


def _die_with_parent():
    # Runs in each child before exec: it ends when this process ends.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _read_line(fd, what, timeout):
    """The first line a child writes to `fd`, within `timeout` seconds."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError(f"{what} did not start within {timeout} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise RuntimeError(f"{what} ended before it started")
        data += chunk
    return data.decode().strip()


def _descendants(root):
    """Every live process below `root` (zombies left out), parents first."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name may hold blanks and parentheses: fields follow the last ')'.
        fields = stat[stat.rfind(")") + 2:].split()
        if fields[0] != "Z":
            parents.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class BusSession:
    """Xvfb, a session bus and the AT-SPI bus, in a temporary home."""

    def __init__(self, startup_timeout=20):
        self.timeout = startup_timeout
        self.dir = tempfile.mkdtemp(prefix="atspi-bus-")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "XAUTHORITY")}
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_RUNTIME_DIR", "runtime"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"), ("TMPDIR", "tmp")):
            self.env[name] = os.path.join(self.dir, sub)
            os.makedirs(self.env[name], mode=0o700)
        self.processes = []
        # Orphans of our children (daemons started by the buses) stay ours.
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        try:
            self._start_display()
            self._start_session_bus()
            self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise

    def _spawn(self, argv, env=None, pass_fds=(), stdout=None, stderr=None):
        process = subprocess.Popen(argv, env=env or self.env, pass_fds=pass_fds, stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=stderr, preexec_fn=_die_with_parent)
        self.processes.append(process)
        return process

    def _log(self, name):
        return open(os.path.join(self.dir, name + ".log"), "wb")

    def _start_display(self):
        read, write = os.pipe()
        try:
            with self._log("xvfb") as log:
                self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write,), stdout=log, stderr=log)
            os.close(write)
            write = None
            self.env["DISPLAY"] = ":" + _read_line(read, "Xvfb", self.timeout)
        finally:
            os.close(read)
            if write is not None:
                os.close(write)

    def _start_session_bus(self):
        config = os.path.join(self.dir, "session.conf")
        with open(config, "w") as f:
            # A session bus of our own: it listens in our directory and starts
            # the desktop's services (the AT-SPI bus among them) on demand.
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    '<busconfig><type>session</type><keep_umask/>'
                    f'<listen>unix:dir={self.env["XDG_RUNTIME_DIR"]}</listen>'
                    '<auth>EXTERNAL</auth><standard_session_servicedirs/>'
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        read, write = os.pipe()
        try:
            with self._log("dbus") as log:
                self._spawn(["dbus-daemon", "--config-file=" + config, "--nofork", f"--print-address={write}"],
                            pass_fds=(write,), stdout=log, stderr=log)
            os.close(write)
            write = None
            self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read, "the session bus", self.timeout)
        finally:
            os.close(read)
            if write is not None:
                os.close(write)

    def _start_accessibility_bus(self):
        # Asking for its address starts the AT-SPI bus (and its registry) the
        # way a desktop does; the programs then find it on the session bus.
        with self._log("atspi") as log:
            subprocess.run(["dbus-send", "--session", "--print-reply", f"--reply-timeout={self.timeout * 1000}",
                            "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, check=True,
                           timeout=self.timeout + 5)
        # This process reads the bus as a client.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[name] = self.env[name]

    def start(self, argv, env=None, log="program"):
        """Starts a program of the session on the display, with Qt's
        accessibility on; its output goes to <log>.log."""
        program_env = dict(self.env)
        program_env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        program_env.update(env or {})
        with self._log(log) as out:
            return self._spawn(argv, env=program_env, stdout=out, stderr=out)

    def output(self, log="program"):
        try:
            with open(os.path.join(self.dir, log + ".log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def close(self):
        """Ends every process the session started, and theirs, then removes
        its directory."""
        me = os.getpid()
        for sig, grace in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 3.0)):
            for pid in reversed(_descendants(me)):
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + grace
            while _descendants(me) and time.monotonic() < deadline:
                self._reap()
                time.sleep(0.05)
            self._reap()
            if not _descendants(me):
                break
        for process in self.processes:
            try:
                process.wait(timeout=1)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)

    @staticmethod
    def _reap():
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return
