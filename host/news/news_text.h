// The text helpers every news parser shares, so that one source's fields read
// exactly like another's: value text, id text and clean text.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace drovix::news {

// The text of a JSON string; every other value, and a missing one, is empty.
std::string valueText(const nlohmann::json* value);

// The member `key` of `object` as value text; empty when `object` is no object.
std::string memberText(const nlohmann::json& object, std::string_view key);

// The value written as compact JSON with its surrounding double quotes
// stripped, so the number 1234 and the string "1234" give the same key.
std::string idText(const nlohmann::json* value);

// The member `key` of `object` as id text; empty when missing.
std::string memberIdText(const nlohmann::json& object, std::string_view key);

// The member `key` written as compact JSON, quotes kept; empty when missing.
std::string memberJsonText(const nlohmann::json& object, std::string_view key);

// Headlines arrive with HTML tags, a few entities and stray white space:
// tags become spaces, &nbsp; &quot; &amp; are decoded (in that order, once
// each), and white-space runs collapse to one space with none at the ends.
std::string cleanText(std::string_view text);

// Full Unicode lower case (not just ASCII), the key under which two
// headlines count as the same.
std::string lowerCase(std::string_view text);

// The member `key` of `object`, or null when `object` is no object or lacks it.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

}  // namespace drovix::news
