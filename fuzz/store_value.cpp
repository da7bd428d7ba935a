// The object store's value decoder: stored JSON text with record aliases, nested records and lists.
// A value that reads must write back and read again the same way. The text is also split as a
// stored list.
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/storage/StoredValueJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const smudge::RecordAliases aliases = [] {
        smudge::RecordAliases a;
        smudge::registerSnapshotRecordAliases(a);
        return a;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The same text as a stored list: every entry found must lie inside it and read or refuse.
    try {
        for (const auto& span : smudge::StoredValueJson::splitList(text)) {
            if (span.offset + span.length > text.size()) std::abort();
            try {
                smudge::StoredValueJson::read(std::string_view(text).substr(span.offset, span.length),
                                              aliases);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    smudge::StoredValue value;
    try {
        value = smudge::StoredValueJson::read(text, aliases);
    } catch (const std::exception&) {
        return 0;  // damaged text is refused, which is the expected outcome
    }
    const std::string written = smudge::StoredValueJson::write(value, aliases);
    const std::string again =
        smudge::StoredValueJson::write(smudge::StoredValueJson::read(written, aliases), aliases);
    if (again != written) std::abort();
    return 0;
}
