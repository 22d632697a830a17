/*
 * Feeds the market section from two places: preferences and holdings in the shared state, and
 * answers the host gives asynchronously. Choices are written as patches and read back through the
 * getters, so the view follows the store, except for one choice that the store cannot keep and
 * this model remembers. Host answers land in the Alpaca status and the source list. A query number
 * guards the first against late answers, and the probing flag guards the second.
 */
#include "panels/settings/market_settings_model.h"

#include <optional>

#include "panels/settings/settings_rules.h"

namespace drovix::panels {

MarketSettingsModel::MarketSettingsModel(SettingsContext& context, QObject* parent)
    : SettingsSection("market", context, parent), alpacaStatus_(QString::fromUtf8(settings::alpacaSectionStatus(std::nullopt))) {}

QString MarketSettingsModel::returnDisplayMode() const {
    // The remembered choice counts only while there are no holdings. Once one exists, the stored
    // mode is shown again even if the flag is still set.
    if (singleChosenWithoutHoldings_ && !hasPositions()) return QStringLiteral("selectedPosition");
    return q(prefs().returnDisplayMode);
}

QString MarketSettingsModel::returnModeHelp() const {
    return q(settings::returnModeHelp(returnDisplayMode().toStdString()));
}

QStringList MarketSettingsModel::positionNames() const {
    QStringList names;
    for (const auto& position : state().positions) names.append(q(position.name.empty() ? position.symbol : position.name));
    return names;
}

int MarketSettingsModel::positionIndex() const {
    const auto id = settings::shownPositionId(state());
    const auto& positions = state().positions;
    // With no shown position the loop does not run and the result is -1, as it is when the id
    // matches no holding.
    for (std::size_t i = 0; id && i < positions.size(); ++i) {
        if (positions[i].id == *id) return static_cast<int>(i);
    }
    return -1;
}

QStringList MarketSettingsModel::petGroupNames() const {
    QStringList names{q(core::kAllGroupsName)};
    for (const auto& group : state().groups) names.append(q(group.name));
    return names;
}

int MarketSettingsModel::petGroupIndex() const {
    const auto& groups = state().groups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Row 0 is the entry for all accounts, so groups[0] is row 1. An id that matches no group
        // falls back to row 0.
        if (groups[i].id == prefs().petGroupID) return static_cast<int>(i) + 1;
    }
    return 0;
}

void MarketSettingsModel::choosePetGroup(int index) {
    const auto& groups = state().groups;
    // The upper bound is inclusive because of the extra first row. With two groups, 0 to 2 are
    // valid, and 2 writes the id of groups[1].
    if (index < 0 || index > static_cast<int>(groups.size())) return;
    write(core::Json{{"petGroupID", index == 0 ? std::string() : groups[static_cast<std::size_t>(index) - 1].id}});
}

QString MarketSettingsModel::riseColor() const { return q(toneColorOf(1, prefs().priceColorStyle)); }
QString MarketSettingsModel::fallColor() const { return q(toneColorOf(-1, prefs().priceColorStyle)); }

void MarketSettingsModel::chooseReturnDisplayMode(const QString& mode) {
    // Set before the write, so a getter called during the write already sees the new choice.
    // Choosing any other mode clears it.
    singleChosenWithoutHoldings_ = mode == QLatin1String("selectedPosition") && !hasPositions();
    write(settings::returnDisplayModePatch(state(), mode.toStdString()));
    emit preferencesChanged();  // the shown mode may differ from what the store keeps
}

void MarketSettingsModel::choosePosition(int index) {
    const auto& positions = state().positions;
    if (index < 0 || index >= static_cast<int>(positions.size())) return;
    write(core::Json{{"returnDisplayPositionID", positions[static_cast<std::size_t>(index)].id}});
}

void MarketSettingsModel::shown() {
    // Counted up even when the host cannot be asked, so an answer still on its way from an earlier
    // showing is dropped.
    const int query = ++alpacaQuery_;
    if (!host().hasAlpacaCredentials) {  // outside the host shell there is nothing to ask
        setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(false)));
        return;
    }
    setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(std::nullopt)));
    ask<bool>(host().hasAlpacaCredentials, [this, query](Result<bool> answer) {
        if (query != alpacaQuery_) return;
        // A failed answer is shown the same as having no credentials.
        const bool configured = answer && *answer;
        setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(configured)));
    });
}

QVariantList MarketSettingsModel::sourceRows() const {
    QVariantList rows;
    const auto at = now();
    for (const auto& source : sources_) {
        const bool broken = core::sourceLooksBroken(source);
        // A source that is neither broken nor "ok" is shown as unknown, not as a failure.
        const char* tone = broken ? "broken" : source.state == "ok" ? "ok" : "unknown";
        // A status is in the state line already; other failures say why below it.
        const bool saysMore = broken && !(source.state == "failing" && source.httpStatus);
        // A failing source with an HTTP status leaves detail empty, while a broken one without a
        // status carries its last error.
        rows.push_back(QVariantMap{{"source", q(source.source)},
                                   {"label", q(source.label)},
                                   {"stateText", q(core::sourceStateText(source, at))},
                                   {"tone", QString::fromLatin1(tone)},
                                   {"detail", saysMore ? q(source.lastError) : QString()}});
    }
    return rows;
}

QString MarketSettingsModel::sourcesNote() const {
    if (probing_) return QStringLiteral("正在同时检测全部数据源，最长约 12 秒…");
    if (sources_.empty()) return QStringLiteral("本次运行还没有数据源记录。");
    return QStringLiteral("只记录本次运行；美股行情的一个来源失败时，会依次改用下一个来源。");
}

void MarketSettingsModel::refreshSourceHealth() {
    if (!host().recordedSourceHealth || probing_) return;
    ask<std::vector<core::SourceHealth>>(host().recordedSourceHealth, [this](Result<std::vector<core::SourceHealth>> answer) {
        // A probe may have started since this was asked. Its results will replace the list, so the
        // recorded ones are dropped.
        if (probing_ || !answer) return;
        sources_ = std::move(answer).value();
        emit sourceHealthChanged();
    });
}

void MarketSettingsModel::probeSources() {
    if (!host().sourceHealth || probing_) return;
    // Set and announced before asking, so the note changes at once and a second press does nothing
    // until the answer comes.
    probing_ = true;
    emit sourceHealthChanged();
    ask<std::vector<core::SourceHealth>>(host().sourceHealth, [this](Result<std::vector<core::SourceHealth>> answer) {
        probing_ = false;
        // A failed probe keeps the earlier rows. The signal is sent either way, because the view
        // must also see that probing has ended.
        if (answer) sources_ = std::move(answer).value();
        emit sourceHealthChanged();
    });
}

void MarketSettingsModel::setAlpacaStatus(const QString& text) {
    if (alpacaStatus_ == text) return;
    alpacaStatus_ = text;
    emit alpacaStatusChanged();
}

}  // namespace drovix::panels
