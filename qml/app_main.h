#pragma once

#include <functional>

#include "host/shell/application.h"

namespace drovix {

// Creates the QApplication and runs the program with the packaged QML root.
// `adjust` lets the end-to-end launcher change endpoints and add hooks.
int appMain(int argc, char** argv, const std::function<void(ApplicationOptions&)>& adjust = {});

}  // namespace drovix
