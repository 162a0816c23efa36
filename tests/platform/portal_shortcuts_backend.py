#!/usr/bin/python3
"""A desktop-portal backend for tests: org.freedesktop.impl.portal.GlobalShortcuts.

    portal_shortcuts_backend.py BUS_NAME MODE

MODE is what BindShortcuts answers: `bind` (response 0, each shortcut with the trigger_description
"Desktop: <preferred_trigger>") or `deny` (1, as when the user says no). Each call prints one line on
standard output: `CreateSession <session_handle>`, `BindShortcuts <id> <preferred_trigger> <description>` or
`Close`. The test presses a bound shortcut by calling Press(id) on the interface
org.huewick.test.Shortcuts, which emits Activated for the last session.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SHORTCUTS = "org.freedesktop.impl.portal.GlobalShortcuts"
SESSION = "org.freedesktop.impl.portal.Session"
TEST = "org.huewick.test.Shortcuts"
PROPERTIES = "org.freedesktop.DBus.Properties"
PATH = "/org/freedesktop/portal/desktop"


class Session(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        print("Close", flush=True)
        self.remove_from_connection()


class Backend(dbus.service.Object):
    def __init__(self, bus, mode):
        super().__init__(bus, PATH)
        self.bus = bus
        self.mode = mode
        self.session = None
        self.sessions = []

    @dbus.service.method(SHORTCUTS, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        print(f"CreateSession {session_handle}", flush=True)
        self.session = session_handle
        self.sessions.append(Session(self.bus, session_handle))
        return dbus.UInt32(0), dbus.Dictionary({"session_handle": session_handle}, signature="sv")

    @dbus.service.method(SHORTCUTS, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}")
    def BindShortcuts(self, handle, session_handle, shortcuts, parent_window, options):
        bound = []
        for shortcut_id, properties in shortcuts:
            trigger = str(properties.get("preferred_trigger", ""))
            print(f"BindShortcuts {shortcut_id} {trigger} {properties.get('description', '')}", flush=True)
            bound.append(dbus.Struct(
                [shortcut_id, dbus.Dictionary({"description": properties.get("description", ""),
                                               "trigger_description": "Desktop: " + trigger},
                                              signature="sv")], signature="sa{sv}"))
        if self.mode == "deny":
            return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")
        return dbus.UInt32(0), dbus.Dictionary(
            {"shortcuts": dbus.Array(bound, signature="(sa{sv})")}, signature="sv")

    @dbus.service.method(SHORTCUTS, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session_handle):
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(TEST, in_signature="s", out_signature="")
    def Press(self, shortcut_id):
        self.Activated(self.session, shortcut_id, dbus.UInt64(1000),
                       dbus.Dictionary({}, signature="sv"))
        self.Deactivated(self.session, shortcut_id, dbus.UInt64(1010),
                         dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SHORTCUTS:
            return dbus.Dictionary({"version": dbus.UInt32(1)}, signature="sv")
        return dbus.Dictionary({}, signature="sv")


def main():
    name, mode = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = Backend(bus, mode)
    bus_name = dbus.service.BusName(name, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del backend, bus_name


if __name__ == "__main__":
    main()
