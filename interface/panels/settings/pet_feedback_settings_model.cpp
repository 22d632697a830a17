/*
 * Caches the phase label and open flag of the market the return bubble follows, recomputing both
 * from the preference and the clock and signalling only when one of them differs.
 */
#include "panels/settings/pet_feedback_settings_model.h"

#include "panels/settings/settings_rules.h"

namespace drovix::panels {

PetFeedbackSettingsModel::PetFeedbackSettingsModel(SettingsContext& context, QObject* parent)
    : SettingsSection("pet", context, parent) {
    connect(&link(), &StateLink::changed, this, &PetFeedbackSettingsModel::refreshBubbleStatus);
    // The connection brings later changes only, so the first label is computed here.
    refreshBubbleStatus();
}

void PetFeedbackSettingsModel::refreshBubbleStatus() {
    const auto status = settings::bubbleMarketStatus(prefs().returnBubbleMarket, now());
    const QString text = q(status.text);
    if (text == bubbleStatus_ && status.regular == bubbleOpen_) return;
    bubbleStatus_ = text;
    bubbleOpen_ = status.regular;
    emit bubbleStatusChanged();
}

}  // namespace drovix::panels
