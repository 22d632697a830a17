#include "pet/usage_ping.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>

#include <cctype>

#include "state/market_calendar.h"
#include "state/text_util.h"

namespace drovix::pet {

bool isValidInstallationId(std::string_view id) {
    if (id.size() != 36 || id[8] != '-') return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        if (i == 8) continue;
        if (!std::isxdigit(c) && !(i > 8 && c == '-')) return false;
    }
    return true;
}

std::string beijingDayKey(core::EpochMs instant) { return core::zoneClock(instant, core::kShanghaiZone).dateKey; }

std::string installationId(KeyValueStore& localStorage) {
    if (const auto stored = localStorage.get(kInstallationIdKey); stored && stored->is_string()) {
        const auto& id = stored->get_ref<const std::string&>();
        if (isValidInstallationId(id)) return id;
    }
    const std::string id = core::text::asciiLower(core::text::newUuid());
    localStorage.set(kInstallationIdKey, id);
    return id;
}

UsagePing::System UsagePing::currentSystem() {
    System system;
    const QString version = QCoreApplication::applicationVersion();
    system.appVersion = version.isEmpty() ? "unknown" : version.toStdString();
    system.description = (QSysInfo::prettyProductName() + QStringLiteral("; ") + QSysInfo::kernelType() +
                          QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral("; ") +
                          QSysInfo::currentCpuArchitecture())
                             .toStdString();
    QString language = QLocale::system().name();
    language.replace(QLatin1Char('_'), QLatin1Char('-'));
    // The POSIX "C" locale names no language; web views report en-US there.
    system.language = language == QLatin1String("C") || language.isEmpty() ? "en-US" : language.toStdString();
    return system;
}

UsagePing::UsagePing(LoopContext context, KeyValueStore* localStorage, QObject* parent)
    : WindowLoop(std::move(context), parent), localStorage_(localStorage) {}

UsagePing::~UsagePing() { *alive_ = false; }

void UsagePing::start() {
    const LoopContext& ctx = context();
    if (started_ || !ctx.calls.reportAppOpen || !localStorage_) return;
    started_ = true;
    const std::string today = beijingDayKey(ctx.now());
    if (const auto last = localStorage_->get(kLastReportedDayKey); last && last->is_string() && *last == today) return;

    AppOpenReport report{installationId(*localStorage_), system_.appVersion, system_.description, system_.language};
    const auto alive = alive_;
    ctx.calls.reportAppOpen(std::move(report), [this, alive, today](Status answer) {
        if (!*alive || cancelled_) return;
        const bool recorded = answer.ok() && localStorage_;
        if (recorded) localStorage_->set(kLastReportedDayKey, today);
        emit reported(recorded);
    });
}

void UsagePing::stop() { cancelled_ = true; }

}  // namespace drovix::pet
