// Where the sound goes, and whether that is headphones. The rule reads the
// label of the default output device (what a user sees in the system's sound
// settings); on Linux it also reads the default sound-server sink's active
// port and form factor, because wired headphones on a laptop's built-in card
// switch the card's port and leave its label ("Built-in Audio Analog Stereo")
// unchanged.
#pragma once

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace drovix::speech {

inline constexpr char kNoOutputName[] = "未检测到声音输出";
inline constexpr char kUnknownOutputName[] = "未知输出设备";
inline constexpr char kDetectingOutputName[] = "正在检测声音输出…";

struct AudioOutput {
    std::string name;
    bool isHeadphones = false;
    bool operator==(const AudioOutput&) const = default;
};

// One audio output as the device listing reports it.
struct OutputDevice {
    std::string id;
    std::string label;
    bool isDefault = false;
};

// The default sink of the sound server (PulseAudio, or PipeWire through its
// PulseAudio protocol), as far as it tells.
struct SinkInfo {
    std::string name;
    std::string description;      // the sink's label, as the sound settings show it
    std::string portName;         // "analog-output-headphones"
    std::string portDescription;  // "Headphones", or its translation
    bool portIsHeadphones = false;  // the port's own type says headphones or headset
    std::string formFactor;       // "headphone", "headset", "speaker", ...
    bool operator==(const SinkInfo&) const = default;
};

// "headphone", "headset", "earbud", "airpod", "buds", "耳机", "耳麦" in the
// lower-cased text.
bool hasHeadphoneKeyword(std::string_view text);

bool sinkIsHeadphones(const SinkInfo& sink);

// The default output (or the first one) with its trimmed label; headphones
// by the label's keywords or, when the sink is that device, by the sink.
// When the device listing has nothing (Qt Multimedia lists through
// GStreamer, which may lack a PulseAudio provider), the sink stands in as the
// default device. Neither: "未检测到声音输出", not headphones.
AudioOutput detectAudioOutput(const std::optional<std::vector<OutputDevice>>& devices,
                              const std::optional<SinkInfo>& defaultSink = std::nullopt);

// A source of the current audio output that tells when it changes.
class OutputMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual AudioOutput current() const = 0;
    // False until the first full detection has answered (or given up).
    virtual bool settled() const = 0;

signals:
    void changed();
};

// An output set by hand: tests, and windows without a device listing.
class FixedOutputMonitor final : public OutputMonitor {
public:
    explicit FixedOutputMonitor(AudioOutput output = {kNoOutputName, false}, QObject* parent = nullptr)
        : OutputMonitor(parent), output_(std::move(output)) {}
    AudioOutput current() const override { return output_; }
    bool settled() const override { return true; }
    void set(AudioOutput output) {
        output_ = std::move(output);
        emit changed();
    }

private:
    AudioOutput output_;
};

}  // namespace drovix::speech
