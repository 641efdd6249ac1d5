/*
 * Fetches the display's ICC profile from the X server and passes it on only if it reads as an RGB
 * profile. An empty array stands for every failure along the way, so callers have a single case to
 * handle.
 */
#include "platform/screen_profile.h"

#include "platform/pictures/colour_profile.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorrel {
namespace {

// Replies from xcb are allocated with malloc and owned by the caller, so unique_ptr needs free
// instead of delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// The largest profile read from the property; a display profile is a few kilobytes.
constexpr std::uint32_t MaxProfileBytes = 16u << 20;

QByteArray RootWindowProfile(xcb_connection_t* connection) {
    static constexpr char Name[] = "_ICC_PROFILE";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof Name - 1, Name), nullptr));
    // The lookup asks only for an existing atom, so none comes back when no client has ever used
    // the name.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    // The length is counted in 32-bit units: 16 MiB / 4 = 4194304.
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, atom->atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, MaxProfileBytes / 4),
                               nullptr));
    // A missing property has format 0; profile bytes have format 8.
    if (!property || property->format != 8)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    // Copies the bytes, which belong to the reply and go with it on return.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}

} // namespace

QByteArray ScreenProfile() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const QByteArray icc = RootWindowProfile(connection);
    const ColourProfile profile = ColourProfile::FromIcc(icc);
    return profile.model() == ColourModel::Rgb && !profile.isNull() ? icc : QByteArray();
}

} // namespace quorrel
