#include "host/platform/display_connection.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cerrno>

#include <sys/socket.h>
#include <xcb/xcb.h>

#include "host/platform/shell_log.h"

namespace drovix {
namespace {

// A frame of the pet window at twice its size with room to spare; the
// kernel caps it at its own limit (net.core.wmem_max), which is no error.
constexpr int kSendBufferBytes = 1024 * 1024;

}  // namespace

void prepareDisplayConnection() { qputenv("QT_XCB_NO_MITSHM", "1"); }

void tuneDisplayConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    const int socket = xcb_get_file_descriptor(x11->connection());
    if (::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes) != 0)
        qCInfo(lcShell) << "the display connection keeps its send buffer:" << qt_error_string(errno);
}

}  // namespace drovix
