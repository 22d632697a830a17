// The shell's log category ("drovix.shell", warnings and up by default),
// shared by the shell and the desktop pieces it drives.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
