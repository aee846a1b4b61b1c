/*
 * Converts ScaleArrow records to and from project JSON through kScaleArrowFields, where each field
 * binds to a record and yields a SettingRef whose type decides which JSON forms it accepts.
 * Writing emits every field in table order; reading starts from the defaults with enable false and
 * overwrites only keys that are present and usable. scale_arrows_from_project picks the list or
 * the single-arrow form and reads the master switch separately.
 */
#include "core/plot/ScaleArrowRecords.h"

#include <cmath>

#include "core/base/FloatParse.h"

namespace quorvex::plot {

nlohmann::ordered_json scale_arrow_to_json(const ScaleArrow& arrow) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    ScaleArrow a = arrow;  // fields bind to a mutable record
    for (const auto& field : kScaleArrowFields) {
        std::visit([&](const auto& v) { j[std::string(field.name())] = v; }, field.bind(a).value());
    }
    return j;
}

ScaleArrow scale_arrow_from_json(const nlohmann::json& record) {
    ScaleArrow a;
    a.enable = false;
    if (!record.is_object()) return a;
    for (const auto& field : kScaleArrowFields) {
        const auto it = record.find(std::string(field.name()));
        if (it == record.end()) continue;
        const SettingRef ref = field.bind(a);
        const nlohmann::json& v = *it;
        switch (ref.type()) {
            case SettingType::Text:
                if (v.is_string())
                    ref.set(v.get<std::string>());
                else if (v.is_number())
                    ref.set(v.dump());
                break;
            case SettingType::Flag:
                if (v.is_boolean())
                    ref.set(v.get<bool>());
                else if (v.is_number())
                    ref.set(v.get<double>() != 0);
                break;
            case SettingType::Number:
            case SettingType::Integer: {
                std::optional<double> d;
                if (v.is_number())
                    d = v.get<double>();
                else if (v.is_string())
                    d = parse_float(v.get<std::string>());
                // Strings are parsed as numbers; an unparsable, infinite or NaN value is dropped
                // and the field keeps its default.
                if (d && std::isfinite(*d)) ref.set(*d);
                break;
            }
        }
    }
    return a;
}

LoadedScaleArrows scale_arrows_from_project(const nlohmann::json& project) {
    LoadedScaleArrows out;
    if (!project.is_object()) return out;
    // The list wins over the single form; a "scale_arrows" that is not an array falls through to
    // "scale_arrow". A list entry that is not an object becomes a default arrow with enable false.
    if (const auto list = project.find("scale_arrows"); list != project.end() && list->is_array()) {
        for (const auto& r : *list) out.arrows.push_back(scale_arrow_from_json(r));
    } else if (const auto one = project.find("scale_arrow"); one != project.end() && one->is_object()) {
        out.arrows.push_back(scale_arrow_from_json(*one));
    }
    // A switch that is not a boolean is ignored and stays off.
    if (const auto en = project.find("scale_arrow_enable"); en != project.end() && en->is_boolean())
        out.enable = en->get<bool>();
    return out;
}

}  // namespace quorvex::plot
