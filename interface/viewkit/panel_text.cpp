#include "viewkit/panel_text.h"

#include <QDateTime>
#include <QString>

#include "state/number_format.h"

namespace drovix::panels {

std::optional<std::string> localClockText(std::string_view isoInstant) {
    if (isoInstant.empty()) return std::nullopt;
    const QString text = QString::fromUtf8(isoInstant.data(), static_cast<qsizetype>(isoInstant.size()));
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid()) instant = QDateTime::fromString(text, Qt::ISODate);
    if (!instant.isValid()) return std::nullopt;
    return instant.toLocalTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

std::string toneColorOf(double value, std::string_view priceColorStyle) {
    return std::string(core::toneColor(core::toneOf(value, priceColorStyle)));
}

std::string toneColorOf(double value, const core::Preferences& preferences) {
    return core::figureLookOf(preferences).color(value);
}

}  // namespace drovix::panels
