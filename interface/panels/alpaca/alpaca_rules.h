// The Alpaca credentials form without a window: the status texts, which one
// a keyring answer means, and the status box's colour.
#pragma once

#include <string_view>

namespace drovix::panels {

inline constexpr char kAlpacaReadingKeyring[] = "正在读取系统钥匙串…";
inline constexpr char kAlpacaNeedsDesktop[] = "请在桌面客户端中配置密钥";
inline constexpr char kAlpacaStored[] = "已安全保存 Alpaca 密钥";
inline constexpr char kAlpacaNotStored[] = "未配置，夜盘继续显示盘后最后价格";
inline constexpr char kAlpacaSaved[] = "密钥已保存到系统钥匙串";
inline constexpr char kAlpacaCleared[] = "已清除 Alpaca 密钥";

// The status after the keyring was asked.
const char* alpacaStatusText(bool stored);
// Amber normally, green while a key pair is stored.
const char* alpacaStatusColor(bool stored);

}  // namespace drovix::panels
