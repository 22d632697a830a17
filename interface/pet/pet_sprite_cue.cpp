/*
 * Merges a debug preview, a drag run and the feedback loop's results into the one action the
 * sprite plays. Bus events and drag calls store optional values and emit changed(); action() ranks
 * them afresh on each read, so no chosen action is kept.
 */
#include "pet/pet_sprite_cue.h"

#include "host/platform/event_names.h"
#include "pet/return_feedback.h"
#include "pet/return_feedback_loop.h"

namespace drovix::pet {

PetSpriteCue::PetSpriteCue(EventBus* bus, core::Timeline& timeline, QObject* parent) : QObject(parent), bus_(bus) {
    dragQuiet_ = timeline.makeDelay([this] { setDragRun(std::nullopt); });
    if (!bus_) return;
    listener_ = bus_->listen(events::kDebugAction, [this, &timeline](const nlohmann::json& payload) {
        const auto event = payload.get<events::DebugAction>();
        preview_ = event.action;
        // A null action clears the preview but leaves the last token. Without a token in the
        // payload the current time stands in.
        if (event.action) token_ = QVariant(event.token.value_or(static_cast<double>(timeline.now())));
        emit changed();
    });
}

PetSpriteCue::~PetSpriteCue() {
    if (bus_ && listener_) bus_->unlisten(listener_);
}

void PetSpriteCue::setDragRun(std::optional<std::string> run) {
    // An unchanged run emits nothing, so repeated calls are cheap.
    if (drag_ == run) return;
    drag_ = std::move(run);
    emit changed();
}

void PetSpriteCue::dragMoved() { dragQuiet_->start(kDragQuietMs); }

void PetSpriteCue::reset() {
    drag_.reset();
    preview_.reset();
}

std::optional<std::string> PetSpriteCue::action(const ReturnFeedbackLoop* feedback, bool quiet) const {
    const auto alert = feedback ? feedback->alertAction() : std::nullopt;
    const auto moved = feedback && !quiet ? feedback->returnAction() : std::nullopt;
    return spriteAction(preview_, drag_, alert, moved);
}

}  // namespace drovix::pet
