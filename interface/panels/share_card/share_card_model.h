// The share card dialog's view-model: the card as it stands (figures from the
// window's AppState, the two privacy switches, the pet picture), the feedback
// line, and the three ways out: the system share sheet, the clipboard and a
// PNG file saved by the host and then shown in the file manager.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <memory>

#include "core/store_provider.h"
#include "panels/share_card/share_card_painter.h"
#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

inline constexpr char kShareTitle[] = "啵啵鲸 · 晒收益";
inline constexpr char kShareText[] = "我的桌面宠物替我盯盘 · 仅供炫耀，不构成投资建议";
inline constexpr char kShareOpened[] = "已打开系统分享菜单";
inline constexpr char kShareFailed[] = "当前系统分享不可用，可使用复制或保存";
inline constexpr char kCopyDone[] = "已复制到剪贴板";
inline constexpr char kCopyFailed[] = "复制失败，可改用保存图片";
inline constexpr char kSaveDone[] = "已保存到“下载”文件夹";
inline constexpr char kSaveFailed[] = "保存失败，请稍后重试";

// What the system share sheet is handed.
struct ShareRequest {
    std::string title;
    std::string text;
    std::string fileName;  // "啵啵鲸-晒收益-{ms}.png"
    QByteArray png;
};
enum class ShareOutcome { Opened, Cancelled, Failed };
// None on this desktop: sharing then takes its "unavailable" path.
using ShareSheet = std::function<ShareOutcome(const ShareRequest&)>;

class ShareCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    // The account the card is of ("" for all); the panel's group switch sets it.
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY switchesChanged)
    Q_PROPERTY(bool showAmount READ showAmount WRITE setShowAmount NOTIFY switchesChanged)
    Q_PROPERTY(bool showTopThree READ showTopThree WRITE setShowTopThree NOTIFY switchesChanged)
    Q_PROPERTY(QString feedback READ feedback NOTIFY feedbackChanged)
    Q_PROPERTY(QString toneColor READ toneColor NOTIFY cardChanged)
    Q_PROPERTY(bool redTone READ redTone NOTIFY cardChanged)
public:
    explicit ShareCardModel(QObject* parent = nullptr);
    // Tests give the host calls and the clock.
    ShareCardModel(HostCalls calls, std::function<core::EpochMs()> clock, QObject* parent = nullptr);
    ~ShareCardModel() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    void setHostCalls(HostCalls calls) { calls_ = std::move(calls); }
    void setShareSheet(ShareSheet sheet) { shareSheet_ = std::move(sheet); }

    QString groupId() const { return QString::fromStdString(groupId_); }
    void setGroupId(const QString& id);
    bool showAmount() const { return card_.showAmount; }
    void setShowAmount(bool on);
    bool showTopThree() const { return card_.showTopThree; }
    void setShowTopThree(bool on);
    QString feedback() const { return feedback_; }
    QString toneColor() const { return QString::fromStdString(card_.figures.toneColor); }
    bool redTone() const { return card_.figures.redTone; }

    const ShareCard& card() const { return card_; }

    // The dialog opens: both switches off, no feedback.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void share();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void save();

signals:
    void storeChanged();
    void switchesChanged();
    void feedbackChanged();
    // Anything the card shows changed; the preview repaints.
    void cardChanged();

private:
    void recompute();
    // The card drawn afresh from the latest state, as PNG bytes.
    Result<QByteArray> freshPng();
    void setFeedback(const QString& text);

    HostCalls calls_;
    std::function<core::EpochMs()> clock_;
    ShareSheet shareSheet_;
    StateLink link_;
    ShareCard card_;
    std::string groupId_;
    QString feedback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
