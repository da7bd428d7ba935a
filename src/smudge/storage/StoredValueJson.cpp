/*
 * Turns stored values into JSON text and back, with a JSON tree in between. toJson and fromJson
 * recurse through lists and records; for a record each passes a visitor, FieldWriter or
 * FieldReader, to its fields(), so one listing of the fields serves both directions, and the
 * visitors call back into the two functions for lists. splitList works on the raw text instead and
 * builds no tree, which lets a caller parse entries one at a time.
 */
#include "smudge/storage/StoredValueJson.h"

#include "smudge/storage/RecordFields.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace smudge {
namespace {

// Keeps a record's fields in the order it lists them, so the stored text reads like the class.
using Json = nlohmann::ordered_json;

constexpr const char* AliasKey = "$alias";
constexpr int MaxDepth = 64;

// Declared ahead because the visitors below and these two functions call each other.
Json toJson(const StoredValue& value, const RecordAliases& aliases);
StoredValue fromJson(const Json& json, const RecordAliases& aliases);

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The index of the quote that closes the string opened at `open`.
std::size_t closingQuote(std::string_view text, std::size_t open) {
    // A backslash takes the next character with it, so an escaped quote does not end the string:
    // in "a\"b" the inner quote is passed over and the last one returned. A backslash at the very
    // end moves i past the text and leads to the throw.
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    throw std::runtime_error("stored string cut short");
}

Json numberToJson(double number) {
    // JSON has no NaN or infinity; they come back as NaN.
    return std::isfinite(number) ? Json(number) : Json(nullptr);
}

// Adds each field a record names to the JSON object, in the order of the calls. It holds only
// references, so the object and the aliases must outlive it. No field may be called "$alias",
// since that would overwrite the alias toJson put there first.
class FieldWriter final : public RecordFields {
public:
    FieldWriter(Json& object, const RecordAliases& aliases) : object_(object), aliases_(aliases) {}

    void field(const char* name, std::string& value) override { object_[name] = value; }
    void field(const char* name, std::optional<std::string>& value) override {
        // An absent text is written as null, not left out, so that reading it resets the field
        // instead of keeping the constructor's default.
        object_[name] = value ? Json(*value) : Json(nullptr);
    }
    void field(const char* name, double& value) override { object_[name] = numberToJson(value); }
    void field(const char* name, std::int32_t& value) override { object_[name] = value; }
    void field(const char* name, bool& value) override { object_[name] = value; }
    using RecordFields::field;

protected:
    bool reading() const override { return false; }
    bool list(const char* name, StoredValue::List& values) override {
        Json array = Json::array();
        for (const auto& item : values) array.push_back(toJson(item, aliases_));
        object_[name] = std::move(array);
        return true;
    }

private:
    Json& object_;
    const RecordAliases& aliases_;
};

// Being noreturn, it lets callers use the checked value straight after the call without an else.
[[noreturn]] void wrongKind(const char* name) {
    throw std::runtime_error(std::string("stored field of the wrong kind: ") + name);
}

// Fills a record from its parsed object. A field the object lacks leaves the member as it was, so
// the record keeps what its constructor set. Null empties a text, resets an optional one and gives
// NaN for a float; for an integer, a Boolean or a list it is the wrong kind.
class FieldReader final : public RecordFields {
public:
    FieldReader(const Json& object, const RecordAliases& aliases) : object_(object), aliases_(aliases) {}

    void field(const char* name, std::string& value) override {
        if (const Json* j = find(name)) {
            if (j->is_null()) {
                value.clear();
            } else if (j->is_string()) {
                value = j->get<std::string>();
            } else {
                wrongKind(name);
            }
        }
    }
    void field(const char* name, std::optional<std::string>& value) override {
        if (const Json* j = find(name)) {
            if (j->is_null()) {
                value.reset();
            } else if (j->is_string()) {
                value = j->get<std::string>();
            } else {
                wrongKind(name);
            }
        }
    }
    void field(const char* name, double& value) override {
        if (const Json* j = find(name)) {
            if (j->is_null()) {
                value = std::numeric_limits<double>::quiet_NaN();
            } else if (j->is_number()) {
                // Whole numbers are accepted too, so a stored 3 reads as 3.0.
                value = j->get<double>();
            } else {
                wrongKind(name);
            }
        }
    }
    void field(const char* name, std::int32_t& value) override {
        if (const Json* j = find(name)) {
            auto integer = toInt32(*j);
            if (!integer) wrongKind(name);
            value = *integer;
        }
    }
    void field(const char* name, bool& value) override {
        if (const Json* j = find(name)) {
            if (!j->is_boolean()) wrongKind(name);
            value = j->get<bool>();
        }
    }
    using RecordFields::field;

    // The parser keeps whole numbers from 0 up as unsigned and negative ones as signed, and
    // is_number_integer is true for both, so the unsigned case must come first. 2147483647 passes,
    // 2147483648 gives none, and so does 3.0, which is a float.
    static std::optional<std::int32_t> toInt32(const Json& j) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::int32_t(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() &&
                i <= std::numeric_limits<std::int32_t>::max()) {
                return std::int32_t(i);
            }
        }
        return std::nullopt;
    }

protected:
    bool reading() const override { return true; }
    // False means the object has no such field, and values is then untouched. Entries are appended
    // to what values already holds.
    bool list(const char* name, StoredValue::List& values) override {
        const Json* j = find(name);
        if (!j) return false;
        if (!j->is_array()) wrongKind(name);
        for (const auto& item : *j) values.push_back(fromJson(item, aliases_));
        return true;
    }

private:
    const Json* find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    const Json& object_;
    const RecordAliases& aliases_;
};

// Records must form a tree: one that reaches itself through its lists would recurse without end,
// and one that stands in two lists is written twice and comes back as two records.
Json toJson(const StoredValue& value, const RecordAliases& aliases) {
    if (value.isNull()) return nullptr;
    if (const auto* text = value.text()) return *text;
    // Asked before number(), which answers for integers as well: a 5 would be written as 5.0 and
    // come back as a float.
    if (auto integer = value.integer()) return *integer;
    if (auto number = value.number()) return numberToJson(*number);
    if (auto boolean = value.boolean()) return *boolean;
    if (const auto* items = value.list()) {
        Json array = Json::array();
        for (const auto& item : *items) array.push_back(toJson(item, aliases));
        return array;
    }
    // Only a record is left here, and StoredValue's constructor turns a null pointer into the null
    // value, so the pointer can be followed.
    auto record = value.record();
    const Record& recorded = *record;
    const std::string* alias = aliases.aliasOf(recorded);
    if (!alias) throw std::logic_error(std::string("Record class has no alias: ") + typeid(recorded).name());
    Json object = Json::object();
    // Set before the fields, so that the ordered object shows it first; fromJson looks it up by
    // name and does not need the order.
    object[AliasKey] = *alias;
    FieldWriter writer(object, aliases);
    record->fields(writer);
    return object;
}

StoredValue fromJson(const Json& json, const RecordAliases& aliases) {
    switch (json.type()) {
        case Json::value_t::null:
            return nullptr;
        case Json::value_t::string:
            return json.get<std::string>();
        case Json::value_t::boolean:
            return json.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // A whole number outside the 32-bit range becomes a float: 3000000000 reads as
            // 3000000000.0.
            if (auto integer = FieldReader::toInt32(json)) return *integer;
            return json.get<double>();
        case Json::value_t::number_float:
            return json.get<double>();
        case Json::value_t::array: {
            StoredValue::List list;
            list.reserve(json.size());
            for (const auto& item : json) list.push_back(fromJson(item, aliases));
            return list;
        }
        case Json::value_t::object: {
            auto alias = json.find(AliasKey);
            if (alias == json.end() || !alias->is_string())
                throw std::runtime_error("stored object without an alias");
            // The alias picks the class, and the new record then asks for its own fields, so keys
            // it does not ask for are ignored.
            auto record = aliases.create(alias->get<std::string>());
            if (!record)
                throw std::runtime_error("no class registered for the alias " + alias->get<std::string>());
            FieldReader reader(json, aliases);
            record->fields(reader);
            return record;
        }
        default:
            throw std::runtime_error("stored value of an unknown kind");
    }
}

}  // namespace

std::string StoredValueJson::write(const StoredValue& value, const RecordAliases& aliases) {
    // A text that is not valid UTF-8 is stored with replacement characters rather than failing.
    return toJson(value, aliases).dump(-1, ' ', false, Json::error_handler_t::replace);
}

StoredValue StoredValueJson::read(std::string_view text, const RecordAliases& aliases) {
    // Our records nest a few levels deep; a value nested far deeper is damage, and reading it
    // recursively would run out of stack.
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        // The exception leaves parse at once, so fromJson never gets a tree deeper than the limit.
        if (depth > MaxDepth) throw std::runtime_error("stored value nested too deeply");
        return true;
    };
    return fromJson(Json::parse(text.begin(), text.end(), limitDepth), aliases);
}

std::optional<std::string> StoredValueJson::textField(std::string_view text, const char* field) {
    // Returning false drops the value that lies too deep and goes on parsing, so shallower fields
    // can still be found.
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) { return depth <= MaxDepth; };
    const Json json = Json::parse(text.begin(), text.end(), limitDepth, false);
    // With exceptions turned off, text that does not parse gives a discarded value; that is no
    // object either, so it ends here with none.
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find(field);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Walks the text once with i as the cursor. For [1, {"a":2}] the spans are offset 1, length 1 and
// offset 4, length 7.
std::vector<StoredValueJson::Span> StoredValueJson::splitList(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < n && isJsonSpace(text[i])) ++i;
    };
    skipSpace();
    if (i == n || text[i] != '[') throw std::runtime_error("stored value is no list");
    ++i;
    skipSpace();
    std::vector<Span> entries;
    // Without this case an empty list would come out as one entry of length 0. The loop does make
    // such an entry for the gap in [1,,2], and it fails when it is parsed.
    if (i < n && text[i] == ']') {
        ++i;
    } else {
        for (;;) {
            const std::size_t start = i;
            // An entry runs to the comma or bracket that closes it at its own level; strings are
            // skipped whole, since they may hold either. Whether the entry itself is sound is
            // found when it is read.
            std::size_t depth = 0;
            // One depth counts brackets and braces alike, so a mismatched pair such as {] passes
            // here and is refused when the entry is parsed.
            for (; i < n; ++i) {
                const char c = text[i];
                if (c == '"') {
                    // Lands on the closing quote; the loop's own step then moves past it.
                    i = closingQuote(text, i);
                } else if (c == '[' || c == '{') {
                    ++depth;
                } else if (c == ']' || c == '}') {
                    if (depth == 0) break;
                    --depth;
                } else if (c == ',' && depth == 0) {
                    break;
                }
            }
            if (i == n) throw std::runtime_error("stored list cut short");
            std::size_t end = i;
            while (end > start && isJsonSpace(text[end - 1])) --end;
            entries.push_back({start, end - start});
            // The scan stops only at a comma, a bracket or a brace, so the brace is what remains
            // for the throw below.
            const char closing = text[i++];
            if (closing == ']') break;
            if (closing != ',') throw std::runtime_error("stored list closed by a brace");
            skipSpace();
        }
    }
    skipSpace();
    if (i != n) throw std::runtime_error("stored list followed by more text");
    return entries;
}

}  // namespace smudge
