// The global hot key of an X11 session through a passive key grab on the root window.
#include "platform/hotkey/X11GlobalHotKey.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>

namespace almanest {

namespace {

// The grab is repeated with Caps Lock and Num Lock on, so that their state does not hide the hot key.
constexpr std::uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Also drops the mouse button bits, which lie above 0xFF in an event's state. Ctrl+Alt with Num
// Lock on arrives as 0x1C and is compared as 0x0C.
constexpr std::uint16_t kModifierMask = 0xFF & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);

// XCB allocates replies, errors and events with malloc, so they must go back through free, not
// delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

std::uint16_t X11Modifiers(TShortCut shortCut)
{
    std::uint16_t modifiers = 0;
    if (shortCut & scShift) {
        modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if (shortCut & scCtrl) {
        modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if (shortCut & scAlt) {
        modifiers |= XCB_MOD_MASK_1;
    }
    return modifiers;
}

} // namespace

X11GlobalHotKey::X11GlobalHotKey() = default;

X11GlobalHotKey::~X11GlobalHotKey()
{
    Unregister();
    // The notifier watches the connection's descriptor, so it must go before the connection is
    // closed.
    notifier_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

bool X11GlobalHotKey::Register(TShortCut shortCut, std::function<void()> onPressed)
{
    // Must come before keyCode_ and modifiers_ are overwritten, since Ungrab uses them to name the
    // old grab.
    Unregister();
    const auto keySym = VirtualKeyToKeySym(shortCut & scKeyMask);
    if (!keySym || !Connect()) {
        return false;
    }
    keyCode_ = KeyCodeOf(*keySym);
    modifiers_ = X11Modifiers(shortCut);
    if (keyCode_ == 0 || !Grab()) {
        return false;
    }
    onPressed_ = std::move(onPressed);
    registered_ = true;
    return true;
}

void X11GlobalHotKey::Unregister()
{
    if (registered_) {
        Ungrab();
    }
    registered_ = false;
    onPressed_ = nullptr;
}

bool X11GlobalHotKey::Connect()
{
    if (connection_ != nullptr) {
        return !xcb_connection_has_error(connection_);
    }
    int screenNumber = 0;
    // xcb_connect does not return null on failure; the error check tells, and the object must
    // still be disconnected, which the destructor does.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the display's default screen, whose root window takes the grab.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return false;
    }
    rootWindow_ = screens.data->root;
    // Lets Qt's event loop call ReadEvents when the X server sends something.
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
    return true;
}

std::uint8_t X11GlobalHotKey::KeyCodeOf(std::uint32_t keySym) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Both ends count: key codes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping) {
        return 0;
    }
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeyCode = mapping->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < total; ++i) {
        if (symbols[i] == keySym && perKeyCode > 0) {
            // The mapping is one flat list with perKeyCode symbols for each key code in turn. With
            // 7 per code and a lowest code of 8, index 205 belongs to 8 + 29 = 37.
            return static_cast<std::uint8_t>(setup->min_keycode + i / perKeyCode);
        }
    }
    return 0;
}

// Grabs every lock variant; when the server refuses one (another client holds the key) nothing stays grabbed.
bool X11GlobalHotKey::Grab()
{
    xcb_void_cookie_t cookies[std::size(kLockMasks)];
    for (std::size_t i = 0; i < std::size(kLockMasks); ++i) {
        // The checked form keeps a refusal for xcb_request_check instead of putting it among the
        // events that ReadEvents polls.
        cookies[i] = xcb_grab_key_checked(connection_, 0, rootWindow_, modifiers_ | kLockMasks[i], keyCode_,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool granted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Every cookie is checked even after a refusal, so that each error is collected and freed.
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        granted = granted && !error;
    }
    if (!granted) {
        // Some variants may have been granted before another was refused; this releases them.
        Ungrab();
    }
    return granted;
}

void X11GlobalHotKey::Ungrab()
{
    for (const std::uint16_t lock : kLockMasks) {
        xcb_ungrab_key(connection_, keyCode_, rootWindow_, modifiers_ | lock);
    }
    // Nothing waits for an answer to the ungrab requests, so without the flush they could stay in
    // the output buffer and the key would remain grabbed.
    xcb_flush(connection_);
}

void X11GlobalHotKey::ReadEvents()
{
    if (xcb_connection_has_error(connection_)) {
        // A broken connection's descriptor can stay readable, and the notifier would then fire
        // without end.
        notifier_->setEnabled(false);
        return;
    }
    // Empties the queue, because one wake-up may bring several events.
    while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        // The top bit marks events sent by another client and is not part of the type.
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS) {
            continue;
        }
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        if (registered_ && press->detail == keyCode_ && (press->state & kModifierMask) == modifiers_ &&
            onPressed_) {
            onPressed_();
        }
    }
}

} // namespace almanest
