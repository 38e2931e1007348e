/*
 * Asks a running session bus whether a screen reader is on, through a libdbus looked up at run
 * time. SessionBusAddress finds the bus and Load the functions; ScreenReaderRunning then connects
 * and uses Call twice, first to learn whether the accessibility service has an owner and only then
 * to read its property, with FirstFlag decoding both replies. A step that fails ends in false,
 * with the reason in how. In a browser build the answer is a fixed false.
 */
#include "engine/platform/ScreenReader.h"

#if defined(__EMSCRIPTEN__)

namespace engine {
// The page leaves screen readers to the browser: it mirrors the interface in the document.
bool ScreenReaderRunning(std::string& how) {
    how = "the page speaks to the browser's screen reader";
    return false;
}
}  // namespace engine

#else

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// libdbus's own ABI (libdbus-1.so.3), declared here so that building needs no D-Bus header:
// opaque handles, and the two structures a caller keeps on its stack, given room to spare.
struct DBusConnection;
struct DBusMessage;
// libdbus writes into this through a pointer, so it must be no smaller and no less aligned than
// the library's own structure. The fields are not read here.
struct alignas(8) DBusError {
    const char* name;
    const char* message;
    unsigned char rest[48];
};
// Plain storage for the library's iterator; only libdbus gives the bytes a meaning.
struct alignas(8) DBusMessageIter {
    unsigned char room[128];
};
using dbus_bool_t = uint32_t;
// Ends the variable argument list of message_append_args. The other codes are the letters that
// D-Bus signatures use for these types.
constexpr int TYPE_INVALID = 0;
constexpr int TYPE_BOOLEAN = 'b';
constexpr int TYPE_STRING = 's';
constexpr int TYPE_VARIANT = 'v';
// Applies to each Call separately, so the two questions can wait about a second together;
// connecting and registering are not covered by it.
constexpr int TIMEOUT_MS = 500;

// The signatures must match libdbus exactly: dlsym gives untyped addresses, so the compiler cannot
// notice a wrong one.
struct DBus {
    void (*error_init)(DBusError*);
    void (*error_free)(DBusError*);
    DBusConnection* (*connection_open_private)(const char*, DBusError*);
    dbus_bool_t (*bus_register)(DBusConnection*, DBusError*);
    void (*connection_close)(DBusConnection*);
    void (*connection_unref)(DBusConnection*);
    DBusMessage* (*message_new_method_call)(const char*, const char*, const char*, const char*);
    dbus_bool_t (*message_append_args)(DBusMessage*, int, ...);
    void (*message_set_auto_start)(DBusMessage*, dbus_bool_t);
    DBusMessage* (*send_with_reply_and_block)(DBusConnection*, DBusMessage*, int, DBusError*);
    void (*message_unref)(DBusMessage*);
    dbus_bool_t (*message_iter_init)(DBusMessage*, DBusMessageIter*);
    int (*message_iter_get_arg_type)(DBusMessageIter*);
    void (*message_iter_recurse)(DBusMessageIter*, DBusMessageIter*);
    void (*message_iter_get_basic)(DBusMessageIter*, void*);
};

// Fn is deduced from the field passed in, so the address is cast to that field's own type.
template <typename Fn>
bool Find(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

// The lambda runs once and its result is kept, a failure included, so a missing library is not
// searched for again. The handle stays open because the table points into the library.
const DBus* Load() {
    static const DBus* loaded = []() -> const DBus* {
        void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static DBus d;
        // A single missing function makes the whole table unusable, so callers need no check of
        // their own for each pointer. The & operator looks up every name, without stopping at the
        // first miss.
        const bool ok =
            Find(handle, "dbus_error_init", d.error_init) & Find(handle, "dbus_error_free", d.error_free) &
            Find(handle, "dbus_connection_open_private", d.connection_open_private) &
            Find(handle, "dbus_bus_register", d.bus_register) &
            Find(handle, "dbus_connection_close", d.connection_close) &
            Find(handle, "dbus_connection_unref", d.connection_unref) &
            Find(handle, "dbus_message_new_method_call", d.message_new_method_call) &
            Find(handle, "dbus_message_append_args", d.message_append_args) &
            Find(handle, "dbus_message_set_auto_start", d.message_set_auto_start) &
            Find(handle, "dbus_connection_send_with_reply_and_block", d.send_with_reply_and_block) &
            Find(handle, "dbus_message_unref", d.message_unref) &
            Find(handle, "dbus_message_iter_init", d.message_iter_init) &
            Find(handle, "dbus_message_iter_get_arg_type", d.message_iter_get_arg_type) &
            Find(handle, "dbus_message_iter_recurse", d.message_iter_recurse) &
            Find(handle, "dbus_message_iter_get_basic", d.message_iter_get_basic);
        return ok ? &d : nullptr;
    }();
    return loaded;
}

// The running session bus's address, or empty: an "autolaunch:" address would start one.
std::string SessionBusAddress() {
    // A variable that is set but empty counts as unset, and the search goes on to the socket.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        const std::string text = address;
        // One autolaunch entry anywhere in the list rejects the whole address, and the socket
        // below is not tried.
        return text.find("autolaunch:") == std::string::npos ? text : std::string();
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        // With XDG_RUNTIME_DIR=/run/user/1000 this gives unix:path=/run/user/1000/bus, provided
        // that a socket is there and not some other kind of file.
        if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

// Sends a call that may not start any service and gives its reply's first argument, entered
// into when it is a variant; null on any failure.
DBusMessage* Call(const DBus& d, DBusConnection* bus, const char* service, const char* path,
                  const char* interface, const char* method, const char* arg1, const char* arg2) {
    DBusMessage* call = d.message_new_method_call(service, path, interface, method);
    if (!call) return nullptr;
    // Without this the bus could start the addressed service just to deliver the question.
    d.message_set_auto_start(call, 0);
    // A null arg2 means a call with one string, as for NameHasOwner; Properties.Get takes two, the
    // interface and the property.
    bool appended = arg2 ? d.message_append_args(call, TYPE_STRING, &arg1, TYPE_STRING, &arg2, TYPE_INVALID)
                         : d.message_append_args(call, TYPE_STRING, &arg1, TYPE_INVALID);
    DBusMessage* reply = nullptr;
    if (appended) {
        DBusError error;
        d.error_init(&error);
        // Blocks until the reply, an error or the timeout. An error reply also comes back as null,
        // with its text in error, which is freed unread.
        reply = d.send_with_reply_and_block(bus, call, TIMEOUT_MS, &error);
        d.error_free(&error);
    }
    // Releases only the request. The reply is a message of its own, which the caller must unref.
    d.message_unref(call);
    return reply;
}

// The reply's first argument as a flag (inside a variant or not); false otherwise.
bool FirstFlag(const DBus& d, DBusMessage* reply) {
    DBusMessageIter top;
    // False when the reply has no arguments at all.
    if (!d.message_iter_init(reply, &top)) return false;
    DBusMessageIter inner;
    DBusMessageIter* at = &top;
    // NameHasOwner answers with a bare boolean, Properties.Get with one wrapped in a variant. One
    // level is opened; a variant inside it fails the type check below.
    if (d.message_iter_get_arg_type(&top) == TYPE_VARIANT) {
        d.message_iter_recurse(&top, &inner);
        at = &inner;
    }
    // Needed before get_basic, which writes a value of the argument's own type: a string would put
    // a pointer into the four bytes of value.
    if (d.message_iter_get_arg_type(at) != TYPE_BOOLEAN) return false;
    dbus_bool_t value = 0;
    d.message_iter_get_basic(at, &value);
    return value != 0;
}

}  // namespace

bool ScreenReaderRunning(std::string& how) {
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        how = "no session bus is running";
        return false;
    }
    const DBus* d = Load();
    if (!d) {
        how = "libdbus cannot be loaded";
        return false;
    }
    DBusError error;
    d->error_init(&error);
    // A private connection belongs to this function alone, so it may be closed here without
    // cutting off other users of libdbus in the process.
    DBusConnection* bus = d->connection_open_private(address.c_str(), &error);
    // Registering is the greeting that the bus requires before it accepts other calls. When
    // opening failed, bus is null and registering is skipped.
    if (!bus || !d->bus_register(bus, &error)) {
        d->error_free(&error);
        if (bus) {
            d->connection_close(bus);
            d->connection_unref(bus);
        }
        how = "the session bus does not answer";
        return false;
    }
    bool running = false;
    // Set in advance and replaced as each step succeeds, so a failed call leaves the last reason
    // that held.
    how = "the accessibility bus is not running";
    if (DBusMessage* owned = Call(*d, bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner", "org.a11y.Bus", nullptr)) {
        const bool hasOwner = FirstFlag(*d, owned);
        d->message_unref(owned);
        if (hasOwner) {
            // Stands both when the property is false and when the Get call brings no reply.
            how = "the accessibility bus reports no screen reader";
            if (DBusMessage* reply =
                    Call(*d, bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                         "org.a11y.Status", "ScreenReaderEnabled")) {
                running = FirstFlag(*d, reply);
                d->message_unref(reply);
                if (running) how = "org.a11y.Status.ScreenReaderEnabled on the session bus";
            }
        }
    }
    // libdbus wants a private connection closed before its last reference is dropped, here as on
    // the failure path above.
    d->connection_close(bus);
    d->connection_unref(bus);
    return running;
}

}  // namespace engine

#endif
