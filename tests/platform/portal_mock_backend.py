#!/usr/bin/python3
"""A desktop-portal backend for tests: org.freedesktop.impl.portal.Screenshot (PickColor) and
org.freedesktop.impl.portal.Access, which the 1.16 frontend wants beside Screenshot.

    portal_mock_backend.py BUS_NAME MODE [R G B]

MODE is what PickColor answers: `pick` (response 0 with the colour R G B), `cancel` (1),
`error` (2) or `hang` (no answer until the frontend closes the request). Each PickColor call
prints one line, `PickColor parent_window=<value>`, on standard output.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SCREENSHOT = "org.freedesktop.impl.portal.Screenshot"
ACCESS = "org.freedesktop.impl.portal.Access"
PROPERTIES = "org.freedesktop.DBus.Properties"
PATH = "/org/freedesktop/portal/desktop"


class Backend(dbus.service.Object):
    def __init__(self, bus, mode, color):
        super().__init__(bus, PATH)
        self.mode = mode
        self.color = color
        self.pending = []

    @dbus.service.method(SCREENSHOT, in_signature="ossa{sv}", out_signature="ua{sv}",
                         async_callbacks=("reply", "error"))
    def PickColor(self, handle, app_id, parent_window, options, reply, error):
        print(f"PickColor parent_window={parent_window}", flush=True)
        if self.mode == "pick":
            color = dbus.Struct([dbus.Double(c) for c in self.color], signature="ddd")
            reply(dbus.UInt32(0), dbus.Dictionary({"color": color}, signature="sv"))
        elif self.mode == "cancel":
            reply(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        elif self.mode == "hang":
            self.pending.append((handle, reply))
            Request(self.connection, handle, self, reply)
        else:
            reply(dbus.UInt32(2), dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(SCREENSHOT, in_signature="ossa{sv}", out_signature="ua{sv}")
    def Screenshot(self, handle, app_id, parent_window, options):
        return dbus.UInt32(2), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(ACCESS, in_signature="osssssa{sv}", out_signature="ua{sv}")
    def AccessDialog(self, handle, app_id, parent_window, title, subtitle, body, options):
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SCREENSHOT:
            return dbus.Dictionary({"version": dbus.UInt32(2)}, signature="sv")
        return dbus.Dictionary({}, signature="sv")


class Request(dbus.service.Object):
    """The backend's request object: the frontend closes it when the caller closes its request."""

    def __init__(self, bus, path, backend, reply):
        super().__init__(bus, path)
        self.reply = reply

    @dbus.service.method("org.freedesktop.impl.portal.Request", in_signature="", out_signature="")
    def Close(self):
        print("Close", flush=True)
        self.remove_from_connection()


def main():
    name, mode = sys.argv[1], sys.argv[2]
    color = [float(v) for v in sys.argv[3:6]] if len(sys.argv) >= 6 else [0, 0, 0]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = Backend(bus, mode, color)
    bus_name = dbus.service.BusName(name, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del backend, bus_name


if __name__ == "__main__":
    main()
