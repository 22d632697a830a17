#include "host/local/landlock_ruleset.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <string>

#include "host/commands/file_descriptor.h"

namespace drovix::local {
namespace {

// The rights of later ABIs than the system headers know.
constexpr std::uint64_t kFsTruncate = 1ull << 14;  // ABI 3
constexpr std::uint64_t kFsIoctlDevice = 1ull << 15;  // ABI 5
constexpr std::uint64_t kNetBindTcp = 1ull << 0;  // ABI 4
constexpr std::uint64_t kNetConnectTcp = 1ull << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ull << 0;  // ABI 6
constexpr std::uint64_t kScopeSignal = 1ull << 1;

// The ruleset's attributes as ABI 6 lays them out; older kernels are given
// only the leading fields they know.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
    std::uint64_t scoped = 0;
};

std::uint64_t fileRightsOf(int abi) {
    std::uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // ABI 1: execute to make-symlink
    if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) rights |= kFsTruncate;
    if (abi >= 5) rights |= kFsIoctlDevice;
    return rights;
}

Error landlockFailure(const std::string& step) { return fail("Landlock " + step + ": " + std::strerror(errno)); }

}  // namespace

Result<int> landlockAbi() {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi >= 1) return static_cast<int>(abi);
    if (errno == ENOSYS || errno == EOPNOTSUPP) return 0;
    return landlockFailure("version");
}

Status restrictToReadingFolders(int abi, const std::vector<std::filesystem::path>& readableFolders) {
    RulesetAttributes attributes;
    attributes.handledAccessFs = fileRightsOf(abi);
    std::size_t size = sizeof attributes.handledAccessFs;
    if (abi >= 4) {
        attributes.handledAccessNet = kNetBindTcp | kNetConnectTcp;
        size = offsetof(RulesetAttributes, scoped);
    }
    if (abi >= 6) {
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size = sizeof attributes;
    }
    FileDescriptor ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (!ruleset) return landlockFailure("ruleset");
    for (const auto& folder : readableFolders) {
        FileDescriptor opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!opened) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            return landlockFailure("folder " + folder.string());
        }
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
        beneath.parent_fd = opened.get();
        if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) != 0)
            return landlockFailure("rule " + folder.string());
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) return landlockFailure("restrict");
    return success();
}

}  // namespace drovix::local
