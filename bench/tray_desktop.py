#!/usr/bin/python3
"""A desktop's tray on the session bus for the benchmarks: a StatusNotifierWatcher with a host, which
takes the items the application registers, and clicks an entry of an item's menu on request.

Runs under the system's interpreter, which has GLib's bindings (python3-gi). It prints "ready" once
the watcher's name is taken, and "item <bus name>" for each item registered. Each line read on
standard input is the label of a menu entry to click in the newest item's menu; it answers
"clicked <label> at <seconds>", with the moment the click went out on the monotonic clock, or
"missing <label>".
"""
import sys
import time

from gi.repository import Gio, GLib

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
</interface></node>"""

items = []


def say(line):
    print(line, flush=True)


def method_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        service = parameters.unpack()[0]
        # An item names its bus name or only its path; the latter is on the caller's name.
        name = sender if service.startswith("/") else service
        items.append(name)
        connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered", GLib.Variant("(s)", (name,)))
        say(f"item {name}")
    invocation.return_value(None)


def get_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def menu_entries(layout):
    """(id, label) of every entry of a com.canonical.dbusmenu layout, depth first."""
    ident, properties, children = layout
    label = properties.get("label")
    if label is not None:
        yield ident, label.replace("_", "")
    for child in children:
        yield from menu_entries(child)


def click(bus, label):
    if not items:
        return False
    item = items[-1]
    menu_path = bus.call_sync(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")), None,
                              Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    _, layout = bus.call_sync(item, menu_path, "com.canonical.dbusmenu", "GetLayout",
                              GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE, 5000,
                              None).unpack()
    for ident, entry in menu_entries(layout):
        if entry == label:
            # The click is sent without waiting for its answer: a quit may end the item first. The moment
            # it goes out is what a benchmark times from.
            sent = time.monotonic()
            bus.call(item, menu_path, "com.canonical.dbusmenu", "Event",
                     GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("s", ""), 0)), None,
                     Gio.DBusCallFlags.NO_AUTO_START, -1, None, None, None)
            bus.flush_sync(None)
            return sent
    return None


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
    bus.register_object("/StatusNotifierWatcher", node.interfaces[0], method_call, get_property, None)

    def acquired(*_):
        say("ready")

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE, acquired, None)

    def read_line(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        label = line.strip()
        try:
            sent = click(bus, label)
            say(f"clicked {label} at {sent}" if sent is not None else f"missing {label}")
        except GLib.Error as error:
            say(f"missing {label} ({error.message})")
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      read_line)
    loop.run()


if __name__ == "__main__":
    main()
