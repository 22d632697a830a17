#pragma once

namespace drovix::identity {

inline constexpr char kProductName[] = "啵啵鲸";
inline constexpr char kVersion[] = "0.4.3";
inline constexpr char kIdentifier[] = "cn.quillmoor.drovix";
inline constexpr char kStoreFile[] = "drovix.json";
inline constexpr char kLocalStorageFile[] = "local-storage.json";
inline constexpr char kReturnsHistoryFile[] = "returns-history.json";

}  // namespace drovix::identity
