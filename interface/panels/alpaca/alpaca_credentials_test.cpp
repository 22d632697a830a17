// The Alpaca form's view-model against a fake host and against the session's
// real Secret Service (through tools/test-session.sh), and the form driven as
// a user would, alone and from the holdings panel's moon button.
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "host/commands/command_registry.h"
#include "host/local/credentials.h"
#include "panels/alpaca/alpaca_credentials_model.h"
#include "panels/holdings/holdings_model.h"
#include "viewkit/panel_test_support.h"

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// The pair sent is the one typed, unchanged; compared here so that no key
// text reaches the test's output.
bool sentAsTyped(const FakeHost::Call& call, const std::string& key, const std::string& secret) {
    const auto& pair = call.requestOf<market::AlpacaCredentials>();
    return pair.key == key && pair.secret == secret;
}

TEST(AlpacaCredentialsModel, StatusFollowsTheQuerySaveAndClear) {
    FakeHost host;
    AlpacaCredentialsModel form{host.hostCalls()};
    int emptied = 0;
    QObject::connect(&form, &AlpacaCredentialsModel::saved, [&] { ++emptied; });

    form.open();
    EXPECT_EQ(form.status(), QString::fromUtf8(kAlpacaReadingKeyring));
    EXPECT_EQ(host.answerWith(Result<bool>(true)).command, "has_alpaca_credentials");
    EXPECT_EQ(form.status(), QStringLiteral("已安全保存 Alpaca 密钥"));
    EXPECT_TRUE(form.stored());
    EXPECT_EQ(form.statusColor(), QStringLiteral("#27EF91"));

    form.clear();
    EXPECT_TRUE(form.busy());
    form.clear();  // a second press while the first is out sends nothing
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.answerWith(success()).command, "clear_alpaca_credentials");
    EXPECT_FALSE(form.stored());
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(form.status(), QStringLiteral("已清除 Alpaca 密钥"));
    EXPECT_EQ(form.statusColor(), QStringLiteral("#E7A744"));

    // Empty fields are still sent: the host decides.
    form.save(QString(), QString());
    const FakeHost::Call refused = host.answerWith<Ok>(fail("请完整填写 API Key 和 Secret Key"));
    EXPECT_TRUE(sentAsTyped(refused, "", ""));
    EXPECT_EQ(form.status(), QStringLiteral("请完整填写 API Key 和 Secret Key"));
    EXPECT_FALSE(form.stored());
    EXPECT_EQ(emptied, 0);

    form.save(QStringLiteral(" PKTEST "), QStringLiteral("s3cret"));
    const FakeHost::Call saved = host.answerWith(success());
    EXPECT_TRUE(sentAsTyped(saved, " PKTEST ", "s3cret"));
    EXPECT_EQ(form.status(), QStringLiteral("密钥已保存到系统钥匙串"));
    EXPECT_TRUE(form.stored());
    EXPECT_EQ(emptied, 1);
}

TEST(AlpacaCredentialsModel, FailedQueryKeepsTheFirstTextAndLateAnswersAreDropped) {
    FakeHost host;
    AlpacaCredentialsModel form{host.hostCalls()};
    form.open();
    host.answerWith<bool>(fail("org.freedesktop.DBus.Error.ServiceUnknown"));
    EXPECT_EQ(form.status(), QStringLiteral("正在读取系统钥匙串…"));

    // Saved before the opening's query answered: the old "not stored" must
    // not undo what the save just told.
    form.open();
    FakeHost::Call query = host.next();
    form.save(QStringLiteral("PK"), QStringLiteral("S"));
    host.answerWith(success());
    query.reply(Result<bool>(false));
    EXPECT_TRUE(form.stored());

    // Closed before an answer: nothing runs on a gone form.
    auto gone = std::make_unique<AlpacaCredentialsModel>(host.hostCalls());
    gone->open();
    gone.reset();
    host.answerWith(Result<bool>(true));

    AlpacaCredentialsModel outside{HostCalls{}};
    outside.open();
    EXPECT_EQ(outside.status(), QStringLiteral("请在桌面客户端中配置密钥"));
    outside.save(QStringLiteral("PK"), QStringLiteral("S"));
    EXPECT_EQ(outside.status(), QStringLiteral("请在桌面客户端中配置密钥"));

    std::vector<QUrl> opened;
    outside.setLinkOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(outside.openSignup());
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://app.alpaca.markets/signup"))});
}

// The host's credential commands over a store, answering at once as the
// dispatcher would later.
// A keyring that is locked or gone: every operation fails with its text.
class LockedStore final : public local::SecretStore {
public:
    Status write(std::string_view, std::string_view) const override { return fail("钥匙串已锁定"); }
    Result<std::optional<std::string>> read(std::string_view) const override { return fail("钥匙串已锁定"); }
    Status remove(std::string_view) const override { return fail("钥匙串已锁定"); }
};

class AlpacaKeyring : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs a Secret Service; run through tools/test-session.sh";
        store = std::make_shared<local::LibsecretStore>(local::kMarketDataService);
        ASSERT_TRUE(local::clearAlpacaCredentials(*store).ok());
        registry = std::make_shared<CommandRegistry>();
        local::registerCredentialCommands(*registry, store);
    }
    void TearDown() override {
        if (store) (void)local::clearAlpacaCredentials(*store);
    }
    std::shared_ptr<const local::SecretStore> store;
    std::shared_ptr<CommandRegistry> registry;
};

TEST_F(AlpacaKeyring, SaveReopenAndClearAgainstTheRealStore) {
    AlpacaCredentialsModel form{test_support::callsOver(registry)};
    form.open();
    EXPECT_EQ(form.status(), QStringLiteral("未配置，夜盘继续显示盘后最后价格"));
    form.save(QStringLiteral("PKREAL"), QStringLiteral("real-secret"));
    EXPECT_TRUE(form.stored());
    const auto read = local::readAlpacaCredentials(*store);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->key, "PKREAL");

    AlpacaCredentialsModel reopened{test_support::callsOver(registry)};
    reopened.open();
    EXPECT_EQ(reopened.status(), QStringLiteral("已安全保存 Alpaca 密钥"));
    reopened.clear();
    EXPECT_FALSE(reopened.stored());
    EXPECT_FALSE(local::readAlpacaCredentials(*store).has_value());
}

TEST_F(AlpacaKeyring, LockedStoreShowsItsTextAndKeepsTheStoredState) {
    ASSERT_TRUE(local::saveAlpacaCredentials(*store, "PK", "S").ok());
    AlpacaCredentialsModel form{test_support::callsOver(registry)};
    form.open();
    ASSERT_TRUE(form.stored());

    auto locked = std::make_shared<CommandRegistry>();
    local::registerCredentialCommands(*locked, std::make_shared<LockedStore>());
    form.setHostCalls(test_support::callsOver(locked));
    form.save(QStringLiteral("PKNEW"), QStringLiteral("new"));
    EXPECT_EQ(form.status(), QStringLiteral("钥匙串已锁定"));
    EXPECT_TRUE(form.stored());
    form.clear();
    EXPECT_EQ(form.status(), QStringLiteral("钥匙串已锁定"));
    EXPECT_TRUE(form.stored());
    EXPECT_EQ(local::readAlpacaCredentials(*store)->key, "PK");  // nothing written through the lock

    // A locked keyring answers the query as "not stored": no credential reads.
    AlpacaCredentialsModel reopened{test_support::callsOver(locked)};
    reopened.open();
    EXPECT_EQ(reopened.status(), QStringLiteral("未配置，夜盘继续显示盘后最后价格"));
}

class AlpacaDialogUi : public AlpacaKeyring, protected test_support::WindowUser {
protected:
    void SetUp() override {
        AlpacaKeyring::SetUp();
        if (IsSkipped()) return;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/alpaca/AlpacaCredentialsDialog.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        form = view.rootObject()->property("model").value<AlpacaCredentialsModel*>();
        ASSERT_NE(form, nullptr);
        form->setHostCalls(test_support::callsOver(registry));
        view.rootObject()->setVisible(false);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.rootObject()->setVisible(true);  // the panel shows the form: it asks the keyring
    }
    QString fieldText(const char* name) { return item(QString::fromLatin1(name))->property("text").toString(); }
    AlpacaCredentialsModel* form = nullptr;
};

TEST_F(AlpacaDialogUi, TypeSaveThenClearFromTheForm) {
    EXPECT_TRUE(shows(QStringLiteral("未配置，夜盘继续显示盘后最后价格")));
    EXPECT_EQ(item(QStringLiteral("clearCredentials")), nullptr);

    click(QStringLiteral("apiKeyField"));
    type("PKUI");
    click(QStringLiteral("apiSecretField"));
    type("uisecret");
    QQuickItem* secretInput = item(QStringLiteral("apiSecretField"))->property("inputItem").value<QQuickItem*>();
    ASSERT_NE(secretInput, nullptr);
    EXPECT_NE(secretInput->property("displayText").toString(), QStringLiteral("uisecret"));
    click(QStringLiteral("saveCredentials"));
    EXPECT_TRUE(shows(QStringLiteral("密钥已保存到系统钥匙串")));
    EXPECT_EQ(fieldText("apiKeyField"), QString());
    EXPECT_EQ(fieldText("apiSecretField"), QString());
    ASSERT_TRUE(local::readAlpacaCredentials(*store).has_value());
    EXPECT_EQ(local::readAlpacaCredentials(*store)->secret, "uisecret");

    click(QStringLiteral("clearCredentials"));
    EXPECT_TRUE(shows(QStringLiteral("已清除 Alpaca 密钥")));
    EXPECT_EQ(item(QStringLiteral("clearCredentials")), nullptr);
    EXPECT_FALSE(local::readAlpacaCredentials(*store).has_value());

    // Typed keys are thrown away on cancel; the next opening starts empty.
    click(QStringLiteral("apiKeyField"));
    type("PKDROP");
    click(QStringLiteral("cancelCredentials"));
    view.rootObject()->setVisible(false);
    view.rootObject()->setVisible(true);
    EXPECT_EQ(fieldText("apiKeyField"), QString());
}

class MoonButtonUi : public testing::Test, protected test_support::WindowUser {};

TEST_F(MoonButtonUi, OpensTheFormOverThePanelAndTheBackdropClosesIt) {
    auto* panel = qobject_cast<HoldingsPanelModel*>(loadHoldingsPanel());
    ASSERT_NE(panel, nullptr);
    panel->link()->useOwnState(core::AppState{});
    showView();
    if (HasFatalFailure()) return;

    panel->trigger(QStringLiteral("alpaca"));
    EXPECT_EQ(panel->activeDialog(), QStringLiteral("alpacaCredentials"));
    ASSERT_NE(item(QStringLiteral("alpacaCredentialsDialog")), nullptr);
    // No host shell in this test: the form says where keys are set up.
    EXPECT_TRUE(shows(QStringLiteral("请在桌面客户端中配置密钥")));

    clickAt({8, 8});
    EXPECT_EQ(panel->activeDialog(), QString());
    EXPECT_EQ(item(QStringLiteral("alpacaCredentialsDialog")), nullptr);
}

}  // namespace
}  // namespace drovix::panels
