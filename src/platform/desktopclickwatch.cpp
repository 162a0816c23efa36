#include "platform/desktopclickwatch.h"

#include "platform/desktopwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace huewick {
namespace {

xcb_window_t rootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The window types `window` declares (_NET_WM_WINDOW_TYPE), at most eight.
bool hasType(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             std::initializer_list<xcb_atom_t> types) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 8), nullptr);
    bool found = false;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            for (const xcb_atom_t type : types)
                found = found || atoms[i] == type;
    }
    std::free(reply);
    return found;
}

} // namespace

DesktopClickWatch::DesktopClickWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = DesktopWindow::x11Connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // Raw events reach a root window's selection whatever the grabs from XInput 2.1 on; Qt has
    // already asked for 2.2 on this connection (the version is the connection's, asked once).
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool usable = version && (version->major_version > 2 ||
                                    (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!usable)
        return;
    m_opcode = extension->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopClickWatch::~DesktopClickWatch() {
    setActive(false);
    if (m_opcode >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DesktopClickWatch::setActive(bool active) {
    if (active == m_active || m_opcode < 0)
        return;
    if (select(active))
        m_active = active;
}

bool DesktopClickWatch::select(bool on) {
    xcb_connection_t* connection = DesktopWindow::x11Connection();
    if (!connection)
        return false;
    // Our own selection for the master devices; Qt's on the root (hierarchy and device changes)
    // is made for all devices, a separate selection that this leaves alone.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u;
    xcb_input_xi_select_events(connection, rootWindow(connection), 1, &mask.head);
    xcb_flush(connection);
    return true;
}

bool DesktopClickWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != m_opcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return false;
    // Later, from the event loop: whoever listens asks the X server where the press was. (One
    // that was on its way when the watch stopped is dropped.)
    if (m_active)
        QMetaObject::invokeMethod(this, &DesktopClickWatch::pressed, Qt::QueuedConnection);
    return true; // Qt asked for no raw events; they are ours alone
}

std::optional<bool> DesktopClickWatch::anyButtonHeld() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return std::nullopt;
    constexpr unsigned kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    const bool held = (reply->mask & kButtons) != 0;
    std::free(reply);
    return held;
}

bool DesktopClickWatch::pointerOverDesktop() {
    xcb_connection_t* connection = DesktopWindow::x11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = rootWindow(connection);
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (!pointer)
        return false;
    const xcb_window_t child = pointer->child;
    std::free(pointer);
    if (child == XCB_WINDOW_NONE)
        return true; // the root window itself
    const xcb_atom_t type = internAtom(connection, "_NET_WM_WINDOW_TYPE");
    const std::initializer_list<xcb_atom_t> desktopTypes{
        internAtom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP"),
        internAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK")};
    if (hasType(connection, child, type, desktopTypes))
        return true;
    // A framed window declares its type on the client inside the frame.
    bool desktop = false;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, child), nullptr)) {
        const xcb_window_t* inner = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count && !desktop; ++i)
            desktop = hasType(connection, inner[i], type, desktopTypes);
        std::free(tree);
    }
    return desktop;
}

} // namespace huewick
