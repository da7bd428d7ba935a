/*
 * Draws a thousand identifiers and requires lower-case hex in 8-4-4-4-12 groups, version digit 4,
 * a variant digit from 8 to b, and no repeats.
 */
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace smudge {
namespace {

TEST(UuidUtil, GivesDistinctVersion4TextsFitForFileNames) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string uuid = UuidUtil::create();
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
        ASSERT_TRUE(seen.insert(uuid).second) << uuid;
    }
}

}  // namespace
}  // namespace smudge
