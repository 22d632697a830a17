#include "host/platform/shell_log.h"

Q_LOGGING_CATEGORY(lcShell, "drovix.shell", QtWarningMsg)
