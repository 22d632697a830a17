#include "file_reveal.h"

#include <gio/gio.h>

#include <memory>
#include <string>

namespace drovix::local {
namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GStringPtr = std::unique_ptr<gchar, GFree>;

// Collects a GError from an out-parameter and frees it exactly once.
class ErrorSlot {
public:
    GError** out() { return &raw_; }
    explicit operator bool() const { return raw_ != nullptr; }
    std::string message() const { return raw_ && raw_->message ? raw_->message : "unknown GLib error"; }
    ~ErrorSlot() {
        if (raw_) g_error_free(raw_);
    }
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;

private:
    GError* raw_ = nullptr;
};

constexpr int kBusQueryTimeoutMs = 2000;

bool busAnswersTrue(GDBusConnection* bus, const char* method, GVariant* parameters, const GVariantType* replyType,
                    bool (*check)(GVariant*)) {
    ErrorSlot error;
    VariantPtr reply(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", method, parameters, replyType,
                                                 G_DBUS_CALL_FLAGS_NONE, kBusQueryTimeoutMs, nullptr, error.out()));
    return reply && check(reply.get());
}

// Asks only the bus daemon, which answers at once: a running file manager or
// one the bus can start on demand.
bool fileManagerAvailable(GDBusConnection* bus) {
    const bool running = busAnswersTrue(bus, "NameHasOwner", g_variant_new("(s)", kFileManagerBusName),
                                        G_VARIANT_TYPE("(b)"), [](GVariant* reply) {
                                            gboolean owned = FALSE;
                                            g_variant_get(reply, "(b)", &owned);
                                            return owned == TRUE;
                                        });
    if (running) return true;
    return busAnswersTrue(bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), [](GVariant* reply) {
        VariantPtr names(g_variant_get_child_value(reply, 0));
        gsize count = 0;
        std::unique_ptr<const gchar*, GFree> list(g_variant_get_strv(names.get(), &count));
        for (gsize i = 0; i < count; ++i)
            if (std::string(list.get()[i]) == kFileManagerBusName) return true;
        return false;
    });
}

// Sent without expecting a reply, so neither the file manager's start nor
// its answer is waited for; the flush only hands the message to the bus.
bool sendShowItems(GDBusConnection* bus, const char* uri) {
    GObjectPtr<GDBusMessage> message(g_dbus_message_new_method_call(
        kFileManagerBusName, "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems"));
    const gchar* uris[] = {uri, nullptr};
    g_dbus_message_set_body(message.get(), g_variant_new("(^ass)", uris, ""));
    g_dbus_message_set_flags(message.get(), G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    ErrorSlot error;
    if (!g_dbus_connection_send_message(bus, message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, error.out()))
        return false;
    return g_dbus_connection_flush_sync(bus, nullptr, nullptr) == TRUE;
}

// The nearest folder that exists, so a file that is gone still opens the
// place it was meant to be.
std::filesystem::path nearestExistingFolder(const std::filesystem::path& path) {
    std::error_code ec;
    auto folder = path.parent_path();
    while (!folder.empty() && !std::filesystem::is_directory(folder, ec) && folder != folder.root_path())
        folder = folder.parent_path();
    return folder.empty() ? path.root_path() : folder;
}

}  // namespace

Status revealInFileManager(const std::filesystem::path& path) {
    ErrorSlot uriError;
    GStringPtr uri(g_filename_to_uri(path.c_str(), nullptr, uriError.out()));
    if (!uri) return fail(uriError.message());

    ErrorSlot busError;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, busError.out()));
    if (bus && fileManagerAvailable(bus.get()) && sendShowItems(bus.get(), uri.get())) return success();

    ErrorSlot folderError;
    GStringPtr folderUri(g_filename_to_uri(nearestExistingFolder(path).c_str(), nullptr, folderError.out()));
    if (!folderUri) return fail(folderError.message());
    // GIO starts the handler from its desktop entry directly (no shell) and
    // detaches it.
    ErrorSlot launchError;
    if (!g_app_info_launch_default_for_uri(folderUri.get(), nullptr, launchError.out()))
        return fail(launchError.message());
    return success();
}

}  // namespace drovix::local
