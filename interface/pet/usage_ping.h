// Once per Beijing calendar day, the pet window tells the maker's usage
// service that the program was opened: an anonymous installation id, the
// version, and the system's description and language. Only an accepted
// report counts for the day; any failure is silent and the next start of the
// window on the same day tries again. The host sends the request.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>

#include "host/platform/key_value_store.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr char kInstallationIdKey[] = "drovix.analytics.installationID.v1";
inline constexpr char kLastReportedDayKey[] = "drovix.analytics.lastReportedDay.v1";

// 8 hex digits, a hyphen, then 27 hex digits or hyphens (either case).
bool isValidInstallationId(std::string_view id);

// "2026-05-01": the date in Asia/Shanghai.
std::string beijingDayKey(core::EpochMs instant);

// The stored id when valid; otherwise a new lower-case UUID, stored.
std::string installationId(KeyValueStore& localStorage);

class UsagePing : public WindowLoop {
    Q_OBJECT
public:
    // Without local storage or outside the host shell nothing is sent.
    UsagePing(LoopContext context, KeyValueStore* localStorage, QObject* parent = nullptr);
    ~UsagePing() override;

    void start() override;
    // The window goes: a report still out no longer counts.
    void stop() override;

    // What the report says about the system; tests set their own.
    struct System {
        std::string appVersion;  // "unknown" when the host cannot say
        std::string description;
        std::string language;    // "zh-CN"
    };
    static System currentSystem();
    void setSystem(System system) { system_ = std::move(system); }

signals:
    // A report was answered; `recorded` when the day now counts as reported.
    void reported(bool recorded);

private:
    QPointer<KeyValueStore> localStorage_;
    System system_ = currentSystem();
    bool started_ = false;
    bool cancelled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
