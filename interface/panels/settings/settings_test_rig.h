// What the settings tests share: a fixed morning, two holdings, a speaker
// that records instead of speaking and a fake host.
#pragma once

#include <QUrl>

#include <vector>

#include "state/market_calendar.h"
#include "state/state_actions.h"
#include "speech/recording_speech_engine.h"
#include "speech/speaker.h"
#include "speech/speech_settings.h"
#include "viewkit/panel_test_support.h"

namespace drovix::panels {

// Tue 2026-03-10 10:00 in Shanghai, 22:00 of the day before in New York.
constexpr core::EpochMs kMorningInShanghai = 1'773'108'000'000;

inline core::AppState twoHoldings() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, 2.0}, {"b", "腾讯控股", "HK00700", 10000, -1.0}};
    return state;
}

// What the window speaks through: a recording engine and an output set by hand.
struct SpeechRig {
    speech::RecordingSpeechEngine engine;
    speech::FixedOutputMonitor monitor{{"内置扬声器", false}};
    speech::Speaker speaker{&engine, &monitor};
    speech::SpeechSettings settings{&speaker};
};

// What a window under test talks to; outlives the window, whose model holds on to it.
struct SettingsRig {
    test_support::FakeHost host;
    SpeechRig speech;
    std::vector<QUrl> opened;
};

}  // namespace drovix::panels
