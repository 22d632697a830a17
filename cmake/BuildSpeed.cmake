# What keeps a full build and test run short on a small machine
# (bench/build-time.sh shows where the time goes).

# Unity builds: the Qt, json and GoogleTest headers are parsed once per batch
# instead of once per source. Sources whose file-local names clash with a
# neighbour's are rare; fix the names rather than opting a file out.
if(DROVIX_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# Line tables are all a backtrace, a sanitizer report or perf needs; full
# debug information doubles the time spent in the compiler's back end.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
if(DROVIX_SANITIZE OR DROVIX_FUZZ)
  # Optimised enough that the sanitized tests and fuzzers run at a useful
  # speed, with line tables for the reports.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_CXX_FLAGS_DEBUG "-O1 -gline-tables-only")
    set(CMAKE_C_FLAGS_DEBUG "-O1 -gline-tables-only")
  else()
    set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g1")
    set(CMAKE_C_FLAGS_DEBUG "-O1 -g1")
  endif()
endif()

# A fast linker when one is installed (75 programs link the same libraries).
find_program(DROVIX_MOLD ld.mold)
find_program(DROVIX_LLD ld.lld)
if(DROVIX_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(DROVIX_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_link_options(-fuse-ld=lld)
endif()

# ccache when installed, never required. Paths below the source folder are
# hashed relative to it, so clones and worktrees share their results.
find_program(DROVIX_CCACHE ccache)
if(DROVIX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{DROVIX_NO_CCACHE})
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${DROVIX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
