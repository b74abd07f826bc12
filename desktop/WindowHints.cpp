/*
 * Writes one _MOTIF_WM_HINTS property on the X11 window, listing move, minimise and close but
 * neither resize nor maximise. Nothing is written when the platform is not xcb, when there is no
 * connection or when the atom request fails.
 */
#include "desktop/WindowHints.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace lanque {

namespace {

// The Motif window manager hints, as window managers read them.
struct MotifHints {
    enum : quint32 { Functions = 1, Decorations = 2 };
    enum : quint32 { FunctionMove = 4, FunctionMinimize = 8, FunctionClose = 32 };
    enum : quint32 { Border = 2, Title = 8, Menu = 16, Minimize = 32 };
    quint32 flags = Functions | Decorations;
    quint32 functions = FunctionMove | FunctionMinimize | FunctionClose;
    quint32 decorations = Border | Title | Menu | Minimize;
    qint32 inputMode = 0;
    quint32 status = 0;
};

} // namespace

void advertiseFixedSize(QWindow &window) {
    // Only X11's own platform: the offscreen one answers as X11 with no connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != u"xcb")
        return;
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return;
    constexpr char Name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, sizeof Name - 1, Name), nullptr);
    if (!atom)
        return;
    const MotifHints hints;
    // Five 32-bit items (20 / 4), in the order the fields are declared; the property's type is the
    // same atom as its name.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom,
                        atom->atom, 32, sizeof hints / 4, &hints);
    xcb_flush(connection);
    // xcb allocates the reply with malloc and leaves it to the caller.
    std::free(atom);
}

} // namespace lanque
