/*
 * Turns a hit into one line of JSON, its keys in the order they are added here.
 */
#include "smudge/services/AnalyticsHit.h"

#include <nlohmann/json.hpp>

namespace smudge {

std::string AnalyticsHit::toJson(bool withContext) const {
    nlohmann::ordered_json json;
    json["tracker"] = tracker;
    json["property"] = property;
    json["hit"] = hit;
    auto put = [&json](const char* key, const auto& field) {
        // An unset field leaves no key at all, not a null; fatal set to false is still written,
        // since only its presence is tested.
        if (field) json[key] = *field;
    };
    put("name", name);
    put("category", category);
    put("action", action);
    put("label", label);
    put("value", value);
    put("description", description);
    put("fatal", fatal);
    if (withContext) {
        auto& settings = json["context"] = nlohmann::ordered_json::object();
        for (const auto& [key, setting] : context) settings[key] = setting;
    }
    // The indent of -1 keeps the output on one line.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace smudge
