#include "host/commands/bounded_json.h"

namespace drovix {

std::optional<std::size_t> offsetPastJsonDepth(std::string_view text, std::size_t limit) {
    // The parser's own lexical rules for what is inside a string: a quote
    // opens it, an unescaped quote closes it. Where the text stops being JSON
    // the parser fails there anyway, so the two never disagree about a valid
    // prefix.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limit) return i;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

void refuseJsonPastDepth(std::string_view text) {
    if (const auto offset = offsetPastJsonDepth(text))
        throw nlohmann::json::parse_error::create(
            101, *offset + 1, "syntax error: nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels", nullptr);
}

}  // namespace drovix
