#include "host/platform/boss_key.h"

#include <QLoggingCategory>

#include "host/platform/shell_log.h"

namespace drovix {

BossKey::BossKey(EventBus& bus, std::unique_ptr<GlobalShortcut> shortcut, std::function<void()> toggleWindows,
                 QObject* parent)
    : QObject(parent), bus_(&bus), shortcut_(std::move(shortcut)), toggleWindows_(std::move(toggleWindows)) {
    connect(shortcut_.get(), &GlobalShortcut::activated, this, [this] {
        qCInfo(lcShell) << "boss key pressed";
        if (toggleWindows_) toggleWindows_();
    });
    // A change within bind() is announced once, by setShortcut; later ones
    // (the portal's answer) here.
    connect(shortcut_.get(), &GlobalShortcut::stateChanged, this, [this] {
        if (!binding_) announce();
    });
    listeners_.push_back(bus.listen(events::kShellPreferences, [this](const nlohmann::json& payload) {
        setShortcut(payload.get<events::ShellPreferences>().bossKeyShortcut);
    }));
    listeners_.push_back(bus.listen(events::kBossKeyStatusWanted, [this](const nlohmann::json&) { announce(); }));
    // A retry always hears back, also when the grab already holds.
    listeners_.push_back(bus.listen(events::kBossKeyRetry, [this](const nlohmann::json&) {
        if (bound_ && !holds()) {
            setShortcut(text_);
        } else {
            announce();
        }
    }));
}

BossKey::~BossKey() {
    if (bus_) {
        for (auto id : listeners_) bus_->unlisten(id);
    }
}

void BossKey::setShortcut(const std::string& text) {
    const auto parsed = parseShortcut(text);
    const std::string canonical = parsed ? shortcutText(*parsed) : std::string();
    // The same text again is a retry unless the grab holds or is being asked
    // for: a combination another program held may be free by now.
    if (bound_ && canonical == text_ && holds()) return;
    bound_ = true;
    text_ = canonical;
    binding_ = true;
    shortcut_->bind(parsed);
    binding_ = false;
    qCInfo(lcShell) << "boss key" << QString::fromStdString(text_)
                    << QString::fromStdString(globalShortcutStateName(shortcut_->state()));
    announce();
}

bool BossKey::holds() const {
    using State = GlobalShortcut::State;
    const State state = shortcut_->state();
    return state == State::Active || state == State::Pending || state == State::Off;
}

events::BossKeyStatus BossKey::status() const {
    // Where no backend exists the row says so before anything is recorded.
    if (shortcut_->backendName().empty()) {
        const auto unsupported = GlobalShortcut::State::Unsupported;
        return {globalShortcutStateName(unsupported), globalShortcutStatusText(unsupported, text_)};
    }
    return {globalShortcutStateName(shortcut_->state()), globalShortcutStatusText(shortcut_->state(), text_)};
}

void BossKey::announce() {
    if (bus_) bus_->emitToAll(events::kBossKeyStatus, status());
}

}  // namespace drovix
