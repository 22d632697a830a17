// Where the tests find the source tree (fixtures, documents) and the build
// tree (the programs they start). Kept out of the compile lines, so the test
// sources compile to the same objects in every clone and a compiler cache can
// share them.
#pragma once

#include <string>

namespace drovix::test_paths {

const std::string& sourceDir();
const std::string& binaryDir();

}  // namespace drovix::test_paths
