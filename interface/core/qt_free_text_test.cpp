// The state rules trim names and read stored instants without Qt; these cases
// hold them to what Qt answered for the same text, which earlier versions of
// the store were written and read with.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <set>

#include "state/figure_age.h"
#include "state/text_util.h"

namespace drovix::core {
namespace {

std::string qtTrimmed(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
}

TEST(QtFreeText, TrimAgreesWithQt) {
    const std::vector<std::string> cases = {
        "",
        "   ",
        "贵州茅台",
        "  贵州茅台 ",
        "\u3000\u3000腾讯控股\u00a0",
        "\t\r\n sh600519 \v\f",
        "中\u3000间 保留",
        "\u2028行\u2029",
        "\u0085NEL\u0085",
        "\u200bzero width is not space\u200b",
        "\u202f窄空格\u205f",
        "broken \xff\xfe tail ",
        "\xc0\x80 overlong",
        "\xed\xa0\x80 surrogate",
    };
    for (const auto& text : cases) EXPECT_EQ(text::trim(text), qtTrimmed(text)) << text;
    // A character cut at the very end is one replacement (Qt wrote one per byte).
    EXPECT_EQ(text::trim("cut \xe4\xb8"), "cut \uFFFD");
}

TEST(QtFreeText, UuidsAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto id = text::newUuid();
        ASSERT_EQ(id.size(), 36u);
        const auto parsed = QUuid::fromString(QString::fromStdString(id));
        ASSERT_FALSE(parsed.isNull()) << id;
        EXPECT_EQ(parsed.version(), QUuid::Random) << id;
        EXPECT_EQ(parsed.variant(), QUuid::DCE) << id;
        EXPECT_EQ(parsed.toString(QUuid::WithoutBraces).toStdString(), id);
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(QtFreeText, IsoInstantsAgreeWithQt) {
    const std::vector<std::string> readable = {
        "2026-12-15T07:00:00.000Z",
        "1970-01-01T00:00:00.000Z",
        "2026-12-15T15:58:03.5Z",
        "2026-12-15T15:58:03.123456Z",
        "2026-12-15T15:58:03Z",
        "2026-12-15T15:58Z",
        "2026-12-15T15:58:03+08:00",
        "2026-12-15T15:58:03-0500",
        "2026-12-15T15:58:03.250+05:30",
        "2026-12-15T15:58:03",
        "2026-07-01T09:30:00.000",
        "2028-02-29T23:59:59.999Z",
    };
    for (const auto& text : readable) {
        const QDateTime qt = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
        ASSERT_TRUE(qt.isValid()) << text;
        EXPECT_EQ(instantOfIsoText(text), std::optional<EpochMs>(qt.toMSecsSinceEpoch())) << text;
    }
    for (const std::string text : {"", "yesterday", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z",
                                   "2026-12-15T24:00:00Z", "2026-12-15T07:00:00.000Zjunk", "2026-12-15T07"}) {
        EXPECT_EQ(instantOfIsoText(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace drovix::core
