// A backup file as the restore reads it: the whole check (format, version,
// sizes, names, every pet by the import's rules) and the summary the
// confirmation shows. The file is the user's choice, so it may be anything.
#include "fuzz/fuzz_input.h"
#include "host/local/backup_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto contents = drovix::local::decodeBackup(drovix::fuzz::asText(data, size), {"robot", "caishen"});
    if (contents) (void)drovix::local::backupSummaryJson(drovix::local::summarizeBackup(*contents)).dump();
    return 0;
}
