// JSON reading for the records this service stores and the manifests it
// imports: nlohmann/json quietly keeps the last of two equal member names,
// but a member given twice is an error here, as other JSON readers make it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/commands/result.h"

namespace drovix::local {

// The document, or the reader's error text (syntax errors as nlohmann/json
// words them; a repeated member as "duplicate field `NAME`").
Result<nlohmann::json> parseJsonRejectingDuplicates(std::string_view text);

// An optional text member: absent and null give nothing, a string gives its
// text, anything else is the error "invalid type: …, expected a string".
Result<std::optional<std::string>> optionalTextMember(const nlohmann::json& object, const char* key);

}  // namespace drovix::local
