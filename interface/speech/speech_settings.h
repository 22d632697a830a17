// What the settings window shows and does about speech: the detected audio
// output line and the broadcast preview. Register it for QML (QML_ELEMENT in
// a module, or qmlRegisterType) and give the preview the window's store.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "audio_output.h"
#include "speaker.h"

namespace drovix::core {
class DrovixStoreProvider;
struct AppState;
}  // namespace drovix::core

namespace drovix::speech {

class SpeechSettings : public QObject {
    Q_OBJECT
    // "正在检测声音输出…" until the first detection has answered.
    Q_PROPERTY(QString outputName READ outputName NOTIFY outputChanged)
    Q_PROPERTY(bool outputIsHeadphones READ outputIsHeadphones NOTIFY outputChanged)
    // While off the line keeps its last value and is not refreshed.
    Q_PROPERTY(bool watching READ watching WRITE setWatching NOTIFY watchingChanged)

public:
    // The program's shared speaker.
    explicit SpeechSettings(QObject* parent = nullptr);
    SpeechSettings(Speaker* speaker, QObject* parent = nullptr);

    QString outputName() const { return QString::fromStdString(output_.name); }
    bool outputIsHeadphones() const { return output_.isHeadphones; }
    bool watching() const { return watching_; }
    void setWatching(bool watching);

    // Speaks the sample broadcast of the store's state; true when speech
    // started (false with headphones required and none present).
    Q_INVOKABLE bool preview(drovix::core::DrovixStoreProvider* store);
    bool preview(const core::AppState& state, double displayedReturn);

signals:
    void outputChanged();
    void watchingChanged();

private:
    void refresh();

    QPointer<Speaker> speaker_;
    AudioOutput output_{kDetectingOutputName, false};
    bool watching_ = true;
};

}  // namespace drovix::speech
