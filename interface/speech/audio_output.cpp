#include "speech/audio_output.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "state/text_util.h"
#include "host/commands/ascii_case.h"

namespace drovix::speech {
namespace {

constexpr std::array<std::string_view, 7> kHeadphoneKeywords = {
        "headphone", "headset", "earbud", "airpod", "buds", "耳机", "耳麦"};

}  // namespace

bool hasHeadphoneKeyword(std::string_view text) {
    // Every keyword is ASCII or CJK, so ASCII lower-casing matches exactly
    // what full case folding would.
    const std::string lower = drovix::text::asciiLower(text);
    return std::any_of(kHeadphoneKeywords.begin(), kHeadphoneKeywords.end(),
                       [&](std::string_view keyword) { return lower.find(keyword) != std::string::npos; });
}

bool sinkIsHeadphones(const SinkInfo& sink) {
    return sink.portIsHeadphones || hasHeadphoneKeyword(sink.portName) || hasHeadphoneKeyword(sink.portDescription) ||
           hasHeadphoneKeyword(sink.formFactor);
}

AudioOutput detectAudioOutput(const std::optional<std::vector<OutputDevice>>& devices,
                              const std::optional<SinkInfo>& defaultSink) {
    if (!devices || devices->empty()) {
        if (!defaultSink) return {kNoOutputName, false};
        return detectAudioOutput(std::vector<OutputDevice>{{defaultSink->name, defaultSink->description, true}},
                                 defaultSink);
    }
    const auto chosen = std::find_if(devices->begin(), devices->end(), [](const OutputDevice& d) {
        return d.isDefault || d.id == "default";
    });
    const OutputDevice& device = chosen != devices->end() ? *chosen : devices->front();

    AudioOutput output;
    output.name = core::text::trim(device.label);
    if (output.name.empty()) output.name = kUnknownOutputName;
    output.isHeadphones = hasHeadphoneKeyword(output.name);
    // The sink counts only for the device it describes: the default one, or
    // the one carrying its name.
    if (defaultSink && (device.isDefault || device.id == defaultSink->name) && sinkIsHeadphones(*defaultSink))
        output.isHeadphones = true;
    return output;
}

}  // namespace drovix::speech
