#!/usr/bin/python3
"""Stands in for the portal frontend (org.freedesktop.portal.Desktop) to try the client against
answers a real portal would not give.

    portal_fake_frontend.py MODE

MODE:
  silent      never replies to PickColor, nor to the Get of Screenshot's version (a hung portal)
  forged      replies; another connection sends a Response(0, red) on the request path; then the
              portal itself sends Response(1)
  wrongpath   the portal sends Response(0, red) on another request path, then Response(1) on this one
  malformed   Response(0) whose "color" is a string
  outofrange  Response(0) with the colour (1.5, -0.25, 0.5)
  oldhandle   replies with a handle of its own choosing (as portals before handle_token did) and
              sends Response(0, (0.2, 0.4, 0.6)) there
"""

import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"


def request_path(sender, token):
    return f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"


def send_response(connection, path, response, results):
    message = dbus.lowlevel.SignalMessage(path, "org.freedesktop.portal.Request", "Response")
    message.append(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"), signature="ua{sv}")
    connection.send_message(message)


def color(r, g, b):
    return dbus.Struct([dbus.Double(r), dbus.Double(g), dbus.Double(b)], signature="ddd")


class Frontend(dbus.service.Object):
    def __init__(self, bus, mode):
        super().__init__(bus, PATH)
        self.bus = bus
        self.mode = mode
        self.intruder = dbus.bus.BusConnection(dbus.bus.BUS_SESSION)

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply, error):
        if self.mode == "silent":
            return
        reply(dbus.UInt32(2, variant_level=1))

    @dbus.service.method("org.freedesktop.portal.Screenshot", in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def PickColor(self, parent_window, options, sender, reply, error):
        if self.mode == "silent":
            return
        path = request_path(sender, str(options.get("handle_token", "")))
        if self.mode == "oldhandle":
            path = request_path(sender, "older_portal_1")
        reply(dbus.ObjectPath(path))

        def answer():
            if self.mode == "forged":
                send_response(self.intruder, path, 0, {"color": color(1, 0, 0)})
                GLib.timeout_add(200, lambda: send_response(self.bus, path, 1, {}))
            elif self.mode == "wrongpath":
                send_response(self.bus, request_path(sender, "someone_else"), 0, {"color": color(1, 0, 0)})
                send_response(self.bus, path, 1, {})
            elif self.mode == "malformed":
                send_response(self.bus, path, 0, {"color": dbus.String("#FF0000")})
            elif self.mode == "outofrange":
                send_response(self.bus, path, 0, {"color": color(1.5, -0.25, 0.5)})
            elif self.mode == "oldhandle":
                send_response(self.bus, path, 0, {"color": color(0.2, 0.4, 0.6)})
            return False

        GLib.timeout_add(50, answer)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    frontend = Frontend(bus, sys.argv[1])
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
    GLib.MainLoop().run()
    del frontend, name


if __name__ == "__main__":
    main()
