#pragma once
// Whether messages written from others (forwards, redirects, copies) hold
// every leaf part of them, as Python's email package reads both
// (leaf_parts.py, run with /usr/bin/python3).

#include <string>
#include <vector>

namespace test_support {

// One line for every original that fewer than `count` of the written files
// hold whole (every leaf part); "" when each has its `count`. Throws
// std::runtime_error when the script cannot run.
std::string originalsShortOfCopies(int count, const std::vector<std::string>& originals,
                                   const std::vector<std::string>& written);

}  // namespace test_support
