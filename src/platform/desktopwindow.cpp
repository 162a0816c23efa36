#include "platform/desktopwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace huewick {

namespace {

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(geometry);
    return root;
}

// The X server time a startup id carries ("…_TIME<number>"), or 0 (CurrentTime).
xcb_timestamp_t startupTime(const QString& startupId) {
    // By hand, not with a regular expression: this runs on every start, and the regular
    // expression engine's first use costs about 0.4 MiB of memory.
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return XCB_CURRENT_TIME;
    const QStringView digits = QStringView(startupId).mid(at + 5);
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return XCB_CURRENT_TIME;
    return xcb_timestamp_t(digits.toULong()); // 0 (CurrentTime) when out of range
}

// Ends the launch feedback of `startupId` ("remove: ID=…", in 20-byte client messages to the root).
void endStartupNotification(xcb_connection_t* connection, xcb_window_t root, const QString& startupId) {
    QByteArray message = "remove: ID=";
    for (const QChar c : startupId) {
        // Values are quoted with backslashes before space, quote and backslash.
        if (c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            message += '\\';
        message += QString(c).toUtf8();
    }
    message += '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + offset,
                    size_t(std::min<qsizetype>(20, message.size() - offset)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

xcb_window_t firstRoot(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the root window carries _NET_WORKAREA (the window manager says where windows may go).
bool hasWorkAreaProperty(xcb_connection_t* connection, xcb_window_t root) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    const bool present = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16;
    std::free(reply);
    return present;
}

// The struts of the viewable windows among the root's children and theirs (a window manager that
// frames a dock, as i3 does, holds it one level down): _NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT.
std::vector<DesktopWindow::Strut> dockStruts(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t partial = atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = atom(connection, "_NET_WM_STRUT");
    const auto childrenOf = [connection](xcb_window_t window) {
        std::vector<xcb_window_t> children;
        if (xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)) {
            const xcb_window_t* first = xcb_query_tree_children(tree);
            children.assign(first, first + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return children;
    };
    std::vector<xcb_window_t> windows = childrenOf(root);
    for (std::size_t i = 0, top = windows.size(); i < top; ++i) {
        const std::vector<xcb_window_t> inner = childrenOf(windows[i]);
        windows.insert(windows.end(), inner.begin(), inner.end());
    }
    // All requests first, then the replies: one round trip's wait, not one per window.
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial, plain;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (const xcb_window_t window : windows)
        asked.push_back({xcb_get_window_attributes(connection, window),
                         xcb_get_property(connection, 0, window, partial, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(connection, 0, window, plain, XCB_ATOM_CARDINAL, 0, 4)});
    std::vector<DesktopWindow::Strut> struts;
    for (const Asked& a : asked) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, a.attributes, nullptr);
        xcb_get_property_reply_t* partialReply = xcb_get_property_reply(connection, a.partial, nullptr);
        xcb_get_property_reply_t* plainReply = xcb_get_property_reply(connection, a.plain, nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const auto values = [](xcb_get_property_reply_t* reply, int count) -> const uint32_t* {
            if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < count * 4)
                return nullptr;
            return static_cast<const uint32_t*>(xcb_get_property_value(reply));
        };
        if (viewable) {
            if (const uint32_t* v = values(partialReply, 12)) {
                DesktopWindow::Strut strut{};
                std::copy(v, v + 12, strut.begin());
                struts.push_back(strut);
            } else if (const uint32_t* w = values(plainReply, 4)) {
                // The whole length of each edge.
                constexpr uint32_t kAll = 0xffffffffu >> 1;
                struts.push_back({w[0], w[1], w[2], w[3], 0, kAll, 0, kAll, 0, kAll, 0, kAll});
            }
        }
        std::free(attributes);
        std::free(partialReply);
        std::free(plainReply);
    }
    return struts;
}

} // namespace

QRect DesktopWindow::screenLessStruts(const QRect& screen, QSize root, const std::vector<Strut>& struts) {
    QRect area = screen;
    const auto length = [](uint32_t start, uint32_t end) {
        return end >= start ? int(std::min<uint32_t>(end - start + 1, 1u << 30)) : 0;
    };
    const auto coord = [](uint32_t value) { return int(std::min<uint32_t>(value, 1u << 30)); };
    for (const Strut& s : struts) {
        // Each reserved strip along its root edge; one that covers part of the screen cuts it there.
        if (s[0] > 0 && QRect(0, coord(s[4]), coord(s[0]), length(s[4], s[5])).intersects(screen))
            area.setLeft(std::max(area.left(), coord(s[0])));
        if (s[1] > 0 && QRect(root.width() - coord(s[1]), coord(s[6]), coord(s[1]), length(s[6], s[7]))
                            .intersects(screen))
            area.setRight(std::min(area.right(), root.width() - coord(s[1]) - 1));
        if (s[2] > 0 && QRect(coord(s[8]), 0, length(s[8], s[9]), coord(s[2])).intersects(screen))
            area.setTop(std::max(area.top(), coord(s[2])));
        if (s[3] > 0 && QRect(coord(s[10]), root.height() - coord(s[3]), length(s[10], s[11]), coord(s[3]))
                            .intersects(screen))
            area.setBottom(std::min(area.bottom(), root.height() - coord(s[3]) - 1));
    }
    // A dock that covers the whole screen leaves the screen as it is rather than nothing.
    return area.isValid() ? area : screen;
}

QRect DesktopWindow::deviceWithin(const QRect& logical, QPoint origin, qreal scale) {
    if (!(scale > 0) || scale == 1)
        return logical;
    // Qt made each logical edge from a device one, rounded to the nearest whole pixel (a half
    // rounds up): an edge at logical x came from a device edge in [(x - 0.5) s, (x + 0.5) s).
    const auto lowest = [scale](int logicalOffset) {
        return int(std::ceil((logicalOffset - 0.5) * scale - 1e-9));
    };
    const auto highest = [scale](int logicalOffset) {
        return int(std::ceil((logicalOffset + 0.5) * scale - 1e-9)) - 1;
    };
    // The screen's own top left edge is its origin, which Qt keeps in device pixels.
    const int dx = logical.left() - origin.x();
    const int dy = logical.top() - origin.y();
    const int left = origin.x() + (dx == 0 ? 0 : highest(dx));
    const int top = origin.y() + (dy == 0 ? 0 : highest(dy));
    const int right = origin.x() + (dx == 0 ? 0 : lowest(dx)) + lowest(logical.width());
    const int bottom = origin.y() + (dy == 0 ? 0 : lowest(dy)) + lowest(logical.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect DesktopWindow::logicalInside(const QRect& device, QPoint origin, qreal scale) {
    if (!(scale > 0) || scale == 1)
        return device;
    const bool whole = scale == std::round(scale);
    // Qt places a window at round(x * scale) and sizes it round(width * scale), each rounded.
    const auto first = [scale](int deviceOffset) {
        int k = int(std::floor(deviceOffset / scale));
        while (std::lround(k * scale) < deviceOffset)
            ++k;
        return k;
    };
    // Past the end: the two roundings together can add one device pixel (none at whole scales).
    const auto end = [scale, whole](int deviceOffset) {
        return int(std::floor((deviceOffset - (whole ? 0 : 1)) / scale + 1e-9));
    };
    const int left = origin.x() + first(device.left() - origin.x());
    const int top = origin.y() + first(device.top() - origin.y());
    const int right = origin.x() + end(device.right() + 1 - origin.x());
    const int bottom = origin.y() + end(device.bottom() + 1 - origin.y());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect DesktopWindow::workArea(QScreen* screen) {
    if (!screen)
        return {};
    const QPoint origin = screen->geometry().topLeft();
    const qreal scale = screen->devicePixelRatio();
    QRect device = deviceWithin(screen->availableGeometry(), origin, scale);
    if (xcb_connection_t* connection = x11Connection()) {
        const xcb_window_t root = firstRoot(connection);
        if (root != XCB_WINDOW_NONE && !hasWorkAreaProperty(connection, root)) {
            const xcb_screen_t* rootScreen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            const QSize rootSize(rootScreen->width_in_pixels, rootScreen->height_in_pixels);
            // One screen is the whole root window; of several, each is known only as Qt rounded it.
            const QRect whole = QGuiApplication::screens().size() == 1
                                    ? QRect(QPoint(0, 0), rootSize)
                                    : deviceWithin(screen->geometry(), origin, scale);
            device = screenLessStruts(whole, rootSize, dockStruts(connection, root));
        }
    }
    return logicalInside(device, origin, scale);
}

std::optional<QPoint> DesktopWindow::serverPosition(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window || !window->windowHandle())
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, rootOf(connection, id), 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->dst_x, reply->dst_y);
    std::free(reply);
    return position;
}

xcb_connection_t* DesktopWindow::x11Connection() {
    if (!onX11())
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool DesktopWindow::onXWayland() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || xcb_connection_has_error(connection))
        return false;
    static constexpr char kName[] = "XWAYLAND";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    const bool extension = reply && reply->present;
    std::free(reply);
    if (extension)
        return true;
    // Xwayland before 23.1 (Debian 12 has 22.1) has no such extension; it names its RandR
    // outputs XWAYLAND0, XWAYLAND1, … after the Wayland outputs it mirrors.
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen* screen) { return screen->name().startsWith(QLatin1String(kName)); });
}

void DesktopWindow::keepOutOfTaskbar(QWidget* window) {
    xcb_connection_t* connection = onX11() ? x11Connection() : nullptr;
    if (!connection)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    if (mapped) {
        // A mapped window asks the window manager (_NET_WM_STATE_ADD).
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = 1;
        event.data.data32[1] = skip[0];
        event.data.data32[2] = skip[1];
        event.data.data32[3] = 1; // from an application
        xcb_send_event(connection, 0, rootOf(connection, id),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // An unmapped one carries the state itself; Qt adds its own states to these when it maps it.
        std::vector<xcb_atom_t> states;
        xcb_get_property_reply_t* current = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
        if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(current));
            states.assign(atoms, atoms + xcb_get_property_value_length(current) / 4);
        }
        std::free(current);
        for (const xcb_atom_t wanted : skip)
            if (std::find(states.begin(), states.end(), wanted) == states.end())
                states.push_back(wanted);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.data());
    }
    xcb_flush(connection);
}

void DesktopWindow::bringToFront(QWidget* window, const QString& activationToken) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    if (!onX11()) {
        // Qt's Wayland plugin hands the compositor an activation token it finds here.
        if (!activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        window->activateWindow();
        return;
    }
    window->activateWindow();
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(connection, id);
    // Qt's own request carries the time of our last input, which a window manager that prevents
    // focus stealing (openbox) refuses; the launch's own time is the user's request.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = startupTime(activationToken);
    event.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    if (!activationToken.isEmpty())
        endStartupNotification(connection, root, activationToken);
    xcb_flush(connection);
}

QString DesktopWindow::launchActivationToken() {
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    return startupId.isEmpty() ? qEnvironmentVariable("XDG_ACTIVATION_TOKEN") : startupId;
}

} // namespace huewick
