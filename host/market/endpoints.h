// Base addresses of every outside service. The product uses the defaults; only
// tests, drovix-invoke and the end-to-end launcher override them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/result.h"

namespace drovix::net {

class EndpointTable {
public:
    // The real https hosts, and `usage` with no address at all.
    static EndpointTable defaults();

    // Base address for a service name, without a trailing slash; nothing when
    // the name is unknown or has no address.
    std::optional<std::string> base(std::string_view name) const;

    // Applies one "NAME=URL" override. Fails on an unknown name or an address
    // that is not http(s)://.
    Status applyOverride(std::string_view nameEqualsUrl);
    Status set(std::string_view name, std::string_view url);

    static const std::vector<std::string>& knownNames();

private:
    std::map<std::string, std::string, std::less<>> bases_;
};

// Fixed values the services' own web pages send with their requests (app ids,
// version strings, the browser they expect), by "endpoint.key" name. They sit
// beside the addresses so that a service changing one is a one-line change
// here; none of them is a secret. Empty for an unknown name.
std::string_view requestValue(std::string_view name);

}  // namespace drovix::net
