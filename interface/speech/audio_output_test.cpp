#include "speech/audio_output.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "speech/pulse_sink_watcher.h"

namespace drovix::speech {
namespace {

SinkInfo sink(std::string name, std::string portName, std::string portDescription, std::string formFactor = {}) {
    return {std::move(name), "", std::move(portName), std::move(portDescription), false, std::move(formFactor)};
}

TEST(DetectAudioOutput, LabelKeywordsAndFallbacks) {
    using Devices = std::vector<OutputDevice>;
    const struct {
        const char* what;
        std::optional<Devices> devices;
        AudioOutput expected;
    } cases[] = {
            {"no listing", std::nullopt, {"未检测到声音输出", false}},
            {"no outputs", Devices{}, {"未检测到声音输出", false}},
            {"default speakers", Devices{{"a", "AIRPODS", false}, {"b", "Speakers", true}}, {"Speakers", false}},
            {"no default: the first", Devices{{"a", "Jabra EarBuds 75t", false}, {"b", "Speakers", false}},
             {"Jabra EarBuds 75t", true}},
            {"id default", Devices{{"x", "HDMI", false}, {"default", "蓝牙耳机", false}}, {"蓝牙耳机", true}},
            {"trimmed label", Devices{{"a", "  USB Headset \n", true}}, {"USB Headset", true}},
            {"empty label", Devices{{"a", "   ", true}}, {"未知输出设备", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(detectAudioOutput(c.devices), c.expected) << c.what;
}

TEST(DetectAudioOutput, DefaultSinkPortCountsForItsOwnDevice) {
    const std::vector<OutputDevice> builtIn = {{"alsa_output.pci.analog-stereo", "Built-in Audio Analog Stereo", true}};
    const auto headphonesPort = sink("alsa_output.pci.analog-stereo", "analog-output-headphones", "Headphones");

    EXPECT_EQ(detectAudioOutput(builtIn, headphonesPort), (AudioOutput{"Built-in Audio Analog Stereo", true}));
    EXPECT_EQ(detectAudioOutput(builtIn, sink("alsa_output.pci.analog-stereo", "analog-output-speaker", "Speakers")),
              (AudioOutput{"Built-in Audio Analog Stereo", false}));
    // The first (not default) device is not the sink the server described.
    const std::vector<OutputDevice> other = {{"hdmi", "HDMI", false}};
    EXPECT_FALSE(detectAudioOutput(other, headphonesPort).isHeadphones);
    // An empty label still gets the sink's verdict.
    const std::vector<OutputDevice> unnamed = {{"bluez_sink.x", "", true}};
    EXPECT_EQ(detectAudioOutput(unnamed, sink("bluez_sink.x", "", "", "headset")), (AudioOutput{"未知输出设备", true}));

    // Nothing listed: the sink stands in, with its own label.
    SinkInfo laptop = headphonesPort;
    laptop.description = "Built-in Audio Analog Stereo";
    EXPECT_EQ(detectAudioOutput(std::vector<OutputDevice>{}, laptop), (AudioOutput{"Built-in Audio Analog Stereo", true}));
    EXPECT_EQ(detectAudioOutput(std::nullopt, sink("s", "", "")), (AudioOutput{"未知输出设备", false}));
}

TEST(SinkIsHeadphones, PortNameDescriptionTypeOrFormFactor) {
    EXPECT_TRUE(sinkIsHeadphones(sink("s", "analog-output-headphones", "")));
    EXPECT_TRUE(sinkIsHeadphones(sink("s", "port", "耳机")));  // a translated description
    EXPECT_TRUE(sinkIsHeadphones(sink("s", "", "", "headphone")));
    SinkInfo typed = sink("s", "[Out] Jack", "Jack");
    typed.portIsHeadphones = true;
    EXPECT_TRUE(sinkIsHeadphones(typed));
    EXPECT_FALSE(sinkIsHeadphones(sink("s", "analog-output-speaker", "Speakers", "internal")));
    EXPECT_FALSE(sinkIsHeadphones(SinkInfo{}));
}

TEST(PulseSinkWatcher, WithoutASoundServerSettlesWithNoSink) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/drovix-test-pulse");
    {
        PulseSinkWatcher watcher(2000, 60000);
        QSignalSpy changed(&watcher, &PulseSinkWatcher::changed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.settled(); }, 5000));
        EXPECT_FALSE(watcher.defaultSink().has_value());
        EXPECT_EQ(changed.count(), 1);
    }
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}

}  // namespace
}  // namespace drovix::speech
