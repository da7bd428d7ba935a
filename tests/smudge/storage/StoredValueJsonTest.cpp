/*
 * Checks how the text of a stored list is cut into the texts of its entries. splitList() returns
 * offsets and lengths into the text it was given, and entriesOf() turns them back into strings to
 * compare. Only the outer list has to be well formed; what stands inside an entry is not judged
 * here.
 */
#include "smudge/storage/StoredValueJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace smudge {
namespace {

// The entries' texts as the list's text holds them.
std::vector<std::string> entriesOf(const std::string& text) {
    std::vector<std::string> entries;
    for (const auto& span : StoredValueJson::splitList(text))
        entries.push_back(text.substr(span.offset, span.length));
    return entries;
}

TEST(StoredValueJsonTest, AStoredListIsSplitIntoItsEntriesWithoutReadingThem) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> entries;
    };
    // In the last case only depth is counted: "{" and "[" open two levels, "}" and "]" close them
    // whatever their kind, so the comma after them splits the list.
    const std::vector<Case> cases{
        {"an empty list", " [ ] ", {}},
        {"plain values", "[1,\"a\",null]", {"1", "\"a\"", "null"}},
        {"space around the entries", "[\n {\"a\":1} ,\t[2, 3]\r\n]", {"{\"a\":1}", "[2, 3]"}},
        {"strings holding brackets, commas and escaped quotes",
         R"([{"name":"b ], \"[{\" }"},"\\",2])",
         {R"({"name":"b ], \"[{\" }"})", R"("\\")", "2"}},
        {"records within records",
         R"([{"shapes":[{"x":[1]},{}]},{}])",
         {R"({"shapes":[{"x":[1]},{}]})", "{}"}},
        // Damage within an entry is found when the entry is read, and costs only that entry.
        {"an empty entry", "[1,,2]", {"1", "", "2"}},
        {"brackets that do not match within an entry", "[{\"a\":[1}],2]", {"{\"a\":[1}]", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entriesOf(c.text), c.entries);
    }
}

TEST(StoredValueJsonTest, TextThatHoldsNoListIsRefused) {
    // The text ending in an escaped quote leaves its string open, so the "]" belongs to the string
    // and the list never closes.
    for (const char* text : {"", "   ", "{\"a\":1}", "\"[1]\"", "[1,2", "[\"a]", "[\"a\\\"]", "[1]x", "[1}",
                             "[[1]", "[1] [2]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StoredValueJson::splitList(text), std::runtime_error);
    }
}

}  // namespace
}  // namespace smudge
