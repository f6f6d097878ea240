// Watches the X server for top-level windows being mapped.
#include "X11MapWatcher.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <xcb/xcb.h>

namespace almanest::bench {

namespace {

// Asks the server to create the atom if it does not exist yet, and waits for the answer. A failed
// request gives XCB_ATOM_NONE. Replies from xcb are allocated with malloc, hence std::free as the
// deleter here and below.
unsigned InternAtom(xcb_connection_t* connection, const std::string& name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<unsigned>(XCB_ATOM_NONE);
}

} // namespace

X11MapWatcher::X11MapWatcher()
{
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through the connection's state, not by a null pointer. The
    // connection has to be released here even then, since the destructor does not run when the
    // constructor throws.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("no X server at $DISPLAY");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Both atoms are fetched before the listener starts, because TitleOf reads them on the
    // listener's thread without the mutex.
    netWmName_ = InternAtom(connection_, "_NET_WM_NAME");
    utf8String_ = InternAtom(connection_, "UTF8_STRING");
    // Without a window manager every top-level window is a child of the root: its mapping is reported here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    listener_ = std::jthread([this] { Listen(); });
}

X11MapWatcher::~X11MapWatcher()
{
    // A window of our own mapped wakes the listener, which ends at that event once stop is requested.
    listener_.request_stop();
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(connection_, window);
    // Without the flush the map request could stay in the output buffer, and the join below would
    // wait for an event that never comes.
    xcb_flush(connection_);
    listener_.join();
    // Only after the join, as the listener uses the connection until it ends.
    xcb_disconnect(connection_);
}

void X11MapWatcher::Listen()
{
    while (!listener_.get_stop_token().stop_requested()) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_wait_for_event(connection_), &std::free);
        // No event means that the connection is broken. The listener ends, and a WaitForWindow
        // still waiting runs into its timeout.
        if (!event)
            return;
        // The top bit marks events sent by another client and is masked off before comparing. The
        // root's event mask also brings creations, removals and other changes, which are skipped
        // here.
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        // Taken before the title is fetched, since that round trip to the server would otherwise
        // be added to the measured time.
        const auto now = Clock::now();
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        MappedWindow window{now, map->window, TitleOf(map->window)};
        // Locked only after TitleOf has returned, so readers of the list do not wait for the
        // server.
        const std::scoped_lock lock(mutex_);
        windows_.push_back(std::move(window));
        mapped_.notify_all();
    }
}

// The title as it stands when the map event is handled; a later change is not noticed. The length
// of 256 counts units of four bytes, so at most 1024 bytes are read. A window that is already
// gone, or has no such property, gives an empty title.
std::string X11MapWatcher::TitleOf(unsigned window) const
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, netWmName_, utf8String_, 0, 256);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Counts the direct children of the root, including windows that exist but are not mapped.
int X11MapWatcher::TopLevelWindowCount() const
{
    const xcb_query_tree_cookie_t cookie = xcb_query_tree(connection_, root_);
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(connection_, cookie, nullptr), &std::free);
    return reply ? xcb_query_tree_children_length(reply.get()) : 0;
}

std::optional<Clock::time_point> X11MapWatcher::WaitUntilNoWindows(std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    // The count is checked before the deadline, so an empty screen succeeds even with a zero
    // timeout. Polling every 20 ms can make the returned moment late by about that much.
    while (TopLevelWindowCount() > 0) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Clock::now();
}

std::optional<MappedWindow> X11MapWatcher::WaitForWindow(const std::string& title, Clock::time_point since,
                                                         std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    std::optional<MappedWindow> found;
    // The condition is tested before the first wait, so a window mapped before the call is found
    // at once. The match is copied, because the list may grow and move its elements once the lock
    // is released.
    mapped_.wait_for(lock, timeout, [&] {
        for (const MappedWindow& window : windows_) {
            if (window.at >= since && window.title == title) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

// The list is never emptied, so callers separate the runs by time. A window mapped twice in the
// range appears twice.
std::vector<MappedWindow> X11MapWatcher::MappedBetween(Clock::time_point from, Clock::time_point to,
                                                       const std::string& except) const
{
    const std::scoped_lock lock(mutex_);
    std::vector<MappedWindow> result;
    for (const MappedWindow& window : windows_) {
        if (window.at >= from && window.at < to && window.title != except)
            result.push_back(window);
    }
    return result;
}

} // namespace almanest::bench
