#!/usr/bin/python3
"""A stand-in for the desktop's screen saver on the session bus (org.freedesktop.ScreenSaver):
writes each Inhibit and UnInhibit it is asked for as a line to the file given, with the cookies
it still holds, until it is stopped."""
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="UnInhibit"><arg type="u" direction="in"/></method>
  </interface>
</node>"""

record = open(sys.argv[1], "a", buffering=1)
held = set()
cookies = iter(range(1, 1000))


def called(connection, sender, path, interface, method, arguments, invocation):
    if method == "Inhibit":
        cookie = next(cookies)
        held.add(cookie)
        record.write("Inhibit %s, %s -> %d held %s\n" % (*arguments.unpack(), cookie, sorted(held)))
        invocation.return_value(GLib.Variant("(u)", (cookie,)))
    else:
        (cookie,) = arguments.unpack()
        held.discard(cookie)
        record.write("UnInhibit %d held %s\n" % (cookie, sorted(held)))
        invocation.return_value(None)


def acquired(connection, name):
    record.write("ready\n")


bus = Gio.bus_get_sync(Gio.BusType.SESSION)
node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
bus.register_object("/org/freedesktop/ScreenSaver", node.interfaces[0], called, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.ScreenSaver", Gio.BusNameOwnerFlags.NONE,
                               acquired, None)
GLib.MainLoop().run()
