#include "core/text_util.h"

#include <QString>
#include <QUuid>

#include <algorithm>

namespace drovix::core::text {

std::string trim(std::string_view text) {
    // Unicode white space too: names typed with a full-width space or read
    // from a screenshot carry U+3000 and U+00A0.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
}

std::string normalizedSymbol(std::string_view symbol) { return asciiUpper(trim(symbol)); }

std::string newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

}  // namespace drovix::core::text
