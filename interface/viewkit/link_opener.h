// Opens an address in the user's default browser or viewer. View-models take
// one so tests can see what would open without starting a browser.
#pragma once

#include <QDesktopServices>
#include <QUrl>

#include <functional>

namespace drovix::panels {

using LinkOpener = std::function<bool(const QUrl&)>;

inline LinkOpener systemLinkOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace drovix::panels
