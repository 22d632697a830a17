// What the settings window shows and does about speech: the detected audio
// output line and the broadcast preview. Register it for QML (QML_ELEMENT in
// a module, or qmlRegisterType) and give the preview the window's store.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "speech/audio_output.h"
#include "speech/speaker.h"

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
    // Why the last preview stayed silent ("" while it spoke or none was asked).
    Q_PROPERTY(QString previewNote READ previewNote NOTIFY previewNoteChanged)

public:
    // The program's shared speaker.
    explicit SpeechSettings(QObject* parent = nullptr);
    SpeechSettings(Speaker* speaker, QObject* parent = nullptr);

    QString outputName() const { return QString::fromStdString(output_.name); }
    bool outputIsHeadphones() const { return output_.isHeadphones; }
    bool watching() const { return watching_; }
    void setWatching(bool watching);
    QString previewNote() const { return previewNote_; }

    // Speaks the sample broadcast of the store's state; true when it was
    // handed to the synthesiser (false with headphones required and none
    // present, or with no synthesiser to speak). A synthesiser that cannot
    // speak leaves the reason in previewNote, at once or once it has tried.
    Q_INVOKABLE bool preview(drovix::core::DrovixStoreProvider* store);
    bool preview(const core::AppState& state, double displayedReturn);

signals:
    void outputChanged();
    void watchingChanged();
    void previewNoteChanged();

private:
    void refresh();
    void setPreviewNote(const QString& note);
    void noteSilence();

    QPointer<Speaker> speaker_;
    AudioOutput output_{kDetectingOutputName, false};
    bool watching_ = true;
    QString previewNote_;
    int previewRun_ = 0;  // an answer to an older preview is dropped
};

}  // namespace drovix::speech
