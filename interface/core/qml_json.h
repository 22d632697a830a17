// Conversions between the JSON records and the values QML sees.
#pragma once

#include <QVariant>

#include "state/app_state.h"

namespace drovix::core {

QVariant toVariant(const Json& json);
// Values QML cannot express as JSON (functions, objects without properties)
// become null.
Json fromVariant(const QVariant& value);

}  // namespace drovix::core
