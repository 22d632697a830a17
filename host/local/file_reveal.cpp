#include "host/local/file_reveal.h"

#include <gio/gio.h>

#include <atomic>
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

std::atomic<int> underWay{0};

// One reveal on its way through the asynchronous steps; each step's callback
// takes it over, and the last one frees it.
struct Reveal {
    explicit Reveal(std::filesystem::path file, GStringPtr fileUri) : path(std::move(file)), uri(std::move(fileUri)) {
        ++underWay;
    }
    ~Reveal() { --underWay; }
    Reveal(const Reveal&) = delete;
    Reveal& operator=(const Reveal&) = delete;

    std::filesystem::path path;
    GStringPtr uri;
    GObjectPtr<GDBusConnection> bus;
};
using RevealPtr = std::unique_ptr<Reveal>;

RevealPtr takeOver(gpointer data) { return RevealPtr(static_cast<Reveal*>(data)); }

void logFailure(const char* step, const std::string& reason) {
    g_message("drovix: reveal: %s: %s", step, reason.c_str());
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

// GIO starts the handler from its desktop entry directly (no shell) and
// detaches it.
void openFolder(RevealPtr reveal) {
    ErrorSlot folderError;
    GStringPtr folderUri(g_filename_to_uri(nearestExistingFolder(reveal->path).c_str(), nullptr, folderError.out()));
    if (!folderUri) {
        logFailure("no folder to open", folderError.message());
        return;
    }
    g_app_info_launch_default_for_uri_async(
        folderUri.get(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            const RevealPtr reveal = takeOver(data);
            ErrorSlot error;
            if (!g_app_info_launch_default_for_uri_finish(result, error.out()))
                logFailure("cannot open the folder", error.message());
        },
        reveal.release());
}

// Sent without expecting a reply, so neither the file manager's start nor
// its answer is waited for. The connection is kept until the message has
// left, then the reveal is done.
void sendShowItems(RevealPtr reveal) {
    GObjectPtr<GDBusMessage> message(g_dbus_message_new_method_call(
        kFileManagerBusName, "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems"));
    const gchar* uris[] = {reveal->uri.get(), nullptr};
    g_dbus_message_set_body(message.get(), g_variant_new("(^ass)", uris, ""));
    g_dbus_message_set_flags(message.get(), G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    ErrorSlot error;
    if (!g_dbus_connection_send_message(reveal->bus.get(), message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                        error.out())) {
        logFailure("cannot reach the file manager", error.message());
        openFolder(std::move(reveal));
        return;
    }
    GDBusConnection* bus = reveal->bus.get();
    g_dbus_connection_flush(
        bus, nullptr, [](GObject*, GAsyncResult*, gpointer data) { takeOver(data); }, reveal.release());
}

// Asks the bus daemon, which answers by itself: first whether a file manager
// runs, then whether the bus can start one on demand.
void askBus(RevealPtr reveal, const char* method, GVariant* parameters, const GVariantType* replyType,
            GAsyncReadyCallback answered) {
    GDBusConnection* bus = reveal->bus.get();
    g_dbus_connection_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                           parameters, replyType, G_DBUS_CALL_FLAGS_NONE, kBusQueryTimeoutMs, nullptr, answered,
                           reveal.release());
}

VariantPtr busReply(GObject* source, GAsyncResult* result) {
    ErrorSlot error;
    return VariantPtr(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
}

void onActivatableNames(GObject* source, GAsyncResult* result, gpointer data) {
    RevealPtr reveal = takeOver(data);
    bool activatable = false;
    if (const VariantPtr reply = busReply(source, result)) {
        VariantPtr names(g_variant_get_child_value(reply.get(), 0));
        gsize count = 0;
        std::unique_ptr<const gchar*, GFree> list(g_variant_get_strv(names.get(), &count));
        for (gsize i = 0; i < count && !activatable; ++i) activatable = std::string(list.get()[i]) == kFileManagerBusName;
    }
    if (activatable) {
        sendShowItems(std::move(reveal));
    } else {
        openFolder(std::move(reveal));
    }
}

void onNameHasOwner(GObject* source, GAsyncResult* result, gpointer data) {
    RevealPtr reveal = takeOver(data);
    gboolean owned = FALSE;
    if (const VariantPtr reply = busReply(source, result)) g_variant_get(reply.get(), "(b)", &owned);
    if (owned) {
        sendShowItems(std::move(reveal));
        return;
    }
    askBus(std::move(reveal), "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), onActivatableNames);
}

void onSessionBus(GObject*, GAsyncResult* result, gpointer data) {
    RevealPtr reveal = takeOver(data);
    ErrorSlot error;
    reveal->bus.reset(g_bus_get_finish(result, error.out()));
    if (!reveal->bus) {
        logFailure("no session bus", error.message());
        openFolder(std::move(reveal));
        return;
    }
    askBus(std::move(reveal), "NameHasOwner", g_variant_new("(s)", kFileManagerBusName), G_VARIANT_TYPE("(b)"),
           onNameHasOwner);
}

}  // namespace

Status revealInFileManager(const std::filesystem::path& path) {
    ErrorSlot uriError;
    GStringPtr uri(g_filename_to_uri(path.c_str(), nullptr, uriError.out()));
    if (!uri) return fail(uriError.message());
    auto reveal = std::make_unique<Reveal>(path, std::move(uri));
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, onSessionBus, reveal.release());
    return success();
}

int revealsUnderWay() { return underWay.load(); }

}  // namespace drovix::local
