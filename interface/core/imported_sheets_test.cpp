#include "core/imported_sheets.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/platform/dispatcher.h"

namespace drovix::core {
namespace {

std::string pngDataUrl(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + bytes.toBase64().toStdString();
}

TEST(SheetDataUrl, DecodesOrRefuses) {
    const auto image = decodeSheetDataUrl(pngDataUrl(16, 18));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(16, 18));
    EXPECT_FALSE(decodeSheetDataUrl("data:image/webp;base64,bm90IGFuIGltYWdl"));
    EXPECT_FALSE(decodeSheetDataUrl("file:///etc/passwd"));
}

class SheetCacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registry_.calls().importedPetSheet = [this](const std::string& id) -> Result<std::string> {
            ++calls_;
            if (id == "broken") return fail("宠物 ID 无效");
            return pngDataUrl(16, 18);
        };
        sheets().setDispatcherForTesting(&dispatcher_);
    }
    void TearDown() override {
        for (const char* id : {"cat", "broken"}) sheets().forget(id);
        sheets().setDispatcherForTesting(nullptr);
    }
    static ImportedSheets& sheets() { return ImportedSheets::instance(); }
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    CommandRegistry registry_;
    Dispatcher dispatcher_{registry_};
    int calls_ = 0;
};

TEST_F(SheetCacheFixture, FetchesOncePerPetAndSharesTheFlight) {
    sheets().ensure("cat");
    sheets().ensure("cat");
    settle();
    sheets().ensure("cat");
    settle();
    EXPECT_EQ(calls_, 1);
    ASSERT_TRUE(sheets().cached("cat"));
    EXPECT_EQ(sheets().cached("cat")->width(), 16);
}

TEST_F(SheetCacheFixture, FailureIsNotKeptAndForgetFetchesAgain) {
    sheets().ensure("broken");
    settle();
    EXPECT_FALSE(sheets().cached("broken"));
    sheets().ensure("broken");  // a new view asks again
    settle();
    EXPECT_EQ(calls_, 2);

    sheets().ensure("cat");
    settle();
    sheets().forget("cat");  // re-imported
    EXPECT_FALSE(sheets().cached("cat"));
    sheets().ensure("cat");
    settle();
    EXPECT_EQ(calls_, 4);
    EXPECT_TRUE(sheets().cached("cat"));
}

}  // namespace
}  // namespace drovix::core
