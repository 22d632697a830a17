// Start-up of the whole program, shared by `tazzle` and the end-to-end
// launcher so both run exactly the same code.
#pragma once

#include <QUrl>

#include <functional>

#include "host/market/endpoints.h"

namespace drovix {

struct AppContext;
class TrayController;

struct ApplicationOptions {
    net::EndpointTable endpoints = net::EndpointTable::defaults();
    QUrl rootQml;  // the QML root every window loads
    // Called once set-up is done, with the tray; the launcher uses it to
    // script tray actions in end-to-end tests.
    std::function<void(TrayController&)> afterSetUp;
    // Adds the session's notification and speech services to the context
    // before any window is made. The shell knows no interface module; the
    // program's entry point, which links them, provides this.
    std::function<void(AppContext&)> sessionServices;
};

// Runs the program; returns the process exit code. Expects the
// QApplication to exist already.
int runApplication(const ApplicationOptions& options);

}  // namespace drovix
