#include "host/local/saved_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/commands/atomic_file.h"
#include "host/local/base64.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Base64, RoundTripsEveryTailLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {std::string("\x00\xFF\x10", 3), "AP8Q"}, {"啵啵鲸", "5ZW15ZW16bK4"},
    };
    for (const auto& [bytes, encoded] : cases) {
        EXPECT_EQ(base64Encode(bytes), encoded);
        auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error();
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesAnythingButTheCanonicalForm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zm8", "invalid Base64 length 3"},
        {"Zg", "invalid Base64 length 2"},
        {"Zm 9v", "invalid Base64 length 5"},
        {"Zm9v Zg==", "invalid Base64 length 9"},
        {"Zm9\n", "invalid Base64 symbol byte 0x0A at offset 3"},
        {"Zm-v", "invalid Base64 symbol '-' at offset 2"},
        {"Z=9v", "invalid Base64 padding at offset 1"},
        {"Z===", "invalid Base64 padding at offset 1"},
        {"Zh==", "invalid Base64 last symbol at offset 1 (non-zero trailing bits)"},
    };
    for (const auto& [text, error] : cases) {
        auto decoded = base64Decode(text);
        ASSERT_FALSE(decoded.ok()) << text;
        EXPECT_EQ(decoded.error(), error) << text;
    }
}

class SavedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        downloads = fs::temp_directory_path() / ("drovix-downloads-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                    "下载";
        fs::remove_all(downloads.parent_path());
    }
    void TearDown() override { fs::remove_all(downloads.parent_path()); }

    std::vector<std::string> filesInDownloads() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(downloads, ec)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1767225600s);
    fs::path downloads;
};

TEST_F(SavedFilesTest, ShareCardBytesAreWrittenAsDecoded) {
    const SavedFiles files(downloads, [this] { return now; });
    const std::string notAPng = "these bytes are no PNG";
    auto saved = files.saveShareCard("anything before the comma," + base64Encode(notAPng));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, (downloads / "啵啵鲸-晒收益-1767225600.png").string());
    EXPECT_EQ(*readWholeFile(*saved), notAPng);
}

TEST_F(SavedFilesTest, SavesWithinOneSecondNeverReplaceEachOther) {
    const SavedFiles files(downloads, [this] { return now; });
    using Save = Result<std::string> (SavedFiles::*)(std::string_view) const;
    const struct {
        Save save;
        std::string name;
        std::string extension;
    } kinds[] = {
        {&SavedFiles::saveDataExport, "啵啵鲸-本地数据-1767225600", ".json"},
        {&SavedFiles::saveBackup, "啵啵鲸-备份-1767225600", ".json"},
        {&SavedFiles::saveReturnsCsv, "啵啵鲸-收益日历-1767225600", ".csv"},
    };
    for (const auto& kind : kinds) {
        for (const auto& [content, suffix] : {std::pair{"[1]", ""}, {"[2]", "-2"}, {"[3]", "-3"}}) {
            auto saved = (files.*kind.save)(content);
            ASSERT_TRUE(saved.ok()) << saved.error();
            EXPECT_EQ(*saved, (downloads / (kind.name + suffix + kind.extension)).string());
            EXPECT_EQ(*readWholeFile(*saved), content);
        }
        EXPECT_EQ(*readWholeFile(downloads / (kind.name + kind.extension)), "[1]");  // the first stays as it was
    }
    auto card = files.saveShareCard("data:image/png;base64," + base64Encode("first card"));
    auto again = files.saveShareCard("data:image/png;base64," + base64Encode("second card"));
    ASSERT_TRUE(card.ok() && again.ok());
    EXPECT_EQ(*again, (downloads / "啵啵鲸-晒收益-1767225600-2.png").string());
    EXPECT_EQ(*readWholeFile(*card), "first card");
    EXPECT_EQ(filesInDownloads().size(), 11u);  // nothing else: no temporary file stays behind
}

TEST_F(SavedFilesTest, BadShareCardsWriteNothing) {
    const SavedFiles files(downloads, [this] { return now; });
    EXPECT_EQ(files.saveShareCard("no comma at all").error(), kInvalidShareImageText);
    EXPECT_EQ(files.saveShareCard("").error(), kInvalidShareImageText);
    EXPECT_EQ(files.saveShareCard("data:image/png;base64,iVBORw0KGgo").error(), "invalid Base64 length 11");
    EXPECT_EQ(files.saveShareCard("data:,Zm9v,Zm9").error(), "invalid Base64 symbol ',' at offset 4");
    EXPECT_TRUE(filesInDownloads().empty());
}

TEST_F(SavedFilesTest, DataExportKeepsTheTextExactly) {
    const SavedFiles files(downloads, [this] { return now; });
    auto saved = files.saveDataExport(R"({"a":1})");
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, (downloads / "啵啵鲸-本地数据-1767225600.json").string());
    EXPECT_EQ(*readWholeFile(*saved), R"({"a":1})");

    now += 1s;
    for (const char* json : {"null", " [1, 2] ", "\"文本\"", "3.5"}) {
        auto other = files.saveDataExport(json);
        ASSERT_TRUE(other.ok()) << json;
        EXPECT_EQ(*readWholeFile(*other), json);
    }
}

TEST_F(SavedFilesTest, ReturnsCsvKeepsItsByteOrderMark) {
    const SavedFiles files(downloads, [this] { return now; });
    const std::string csv = "\xEF\xBB\xBF日期,收益率(%)\r\n2026-12-15,1.00\r\n";
    auto saved = files.saveReturnsCsv(csv);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, (downloads / "啵啵鲸-收益日历-1767225600.csv").string());
    EXPECT_EQ(*readWholeFile(*saved), csv);
}

TEST_F(SavedFilesTest, InvalidExportsAndBadClocksWriteNothing) {
    const SavedFiles files(downloads, [this] { return now; });
    for (const char* json : {"", "{", "{\"a\":1} trailing", "{'a':1}"}) {
        auto saved = files.saveDataExport(json);
        ASSERT_FALSE(saved.ok()) << json;
        EXPECT_TRUE(saved.error().starts_with("[json.exception.parse_error")) << saved.error();
    }
    now = std::chrono::system_clock::time_point(-5s);
    EXPECT_EQ(files.saveDataExport("{}").error(), "系统时间早于 1970-01-01 00:00:00 UTC");
    EXPECT_EQ(SavedFiles("").saveDataExport("{}").error(), "无法确定下载文件夹");
    EXPECT_TRUE(filesInDownloads().empty());
}

TEST_F(SavedFilesTest, AFileInTheWayFailsWithTheSystemsReason) {
    fs::create_directories(downloads.parent_path());
    std::ofstream(downloads) << "a file where the folder should be";
    const SavedFiles files(downloads, [this] { return now; });
    auto saved = files.saveDataExport("{}");
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("Not a directory"), std::string::npos) << saved.error();
}

}  // namespace
}  // namespace drovix::local
