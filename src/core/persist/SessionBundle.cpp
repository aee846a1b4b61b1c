/*
 * Converts between the application state and the project document. _build_session_bundle walks
 * kBundleKeys, creating each dotted section as needed, then adds the scale arrows and the dataset
 * entries. _apply_session_bundle walks kApplyOrder, setting each key of a top-level section
 * through its setting reference and coercing the value to the setting's type. Style keys are
 * stored as drawing codes and turned back into display texts. Setting overrides build the current
 * document, replace nodes at dotted paths and apply the whole document again, so only paths that
 * the built document has are found.
 */
#include "core/persist/SessionBundle.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "core/base/Error.h"
#include "core/base/NumberFormat.h"
#include "core/persist/BundleKeys.h"
#include "core/plot/StyleTables.h"

namespace quorvex::persist {
namespace {

// Dumps compactly with invalid UTF-8 replaced. Anything over 60 characters is cut to 57 plus "..."
// to keep error messages short.
std::string shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Always throws, so the switch cases that call it do not fall through.
[[noreturn]] void wrong_type(std::string_view where, std::string_view expected, const Json& value) {
    throw Error(fmt::format("{}: expected {}, got {}", where, expected, shown(value)));
}

// Python-like truth: null, false, 0, "" and empty lists and objects count as empty.
bool is_empty(const Json& value) {
    // Numbers are compared as doubles, so 0, 0.0 and -0.0 all count as empty.
    switch (value.type()) {
        case Json::value_t::null:
            return true;
        case Json::value_t::boolean:
            return !value.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.get<double>() == 0.0;
        case Json::value_t::string:
            return value.get_ref<const std::string&>().empty();
        default:
            return value.empty();
    }
}

// An empty section gives the bare key. Otherwise "axes" and "limits" join as "axes.limits".
std::string join(std::string_view section, std::string_view key) {
    return section.empty() ? std::string(key) : fmt::format("{}.{}", section, key);
}

// The object at a dotted path of the document, or nullptr when a part of the path is missing
// or empty. A part that is there and not empty must be an object.
const Json* find_section(const Json& doc, std::string_view dotted) {
    // For "axes.limits" this looks up axes, then limits inside it. An empty path returns the
    // document itself. An empty value at any step, such as {} or false, makes the whole section
    // count as absent. A non-empty value that is not an object throws, naming the path walked so
    // far.
    const Json* node = &doc;
    std::string where;
    while (!dotted.empty()) {
        const auto dot = dotted.find('.');
        const std::string key(dotted.substr(0, dot));
        dotted = dot == std::string_view::npos ? std::string_view{} : dotted.substr(dot + 1);
        where = join(where, key);
        const auto it = node->find(key);
        if (it == node->end() || is_empty(*it)) return nullptr;
        if (!it->is_object()) wrong_type(where, "an object", *it);
        node = &*it;
    }
    return node;
}

// Every number is read as a double first, so 2.9 gives 2 and -2.9 gives -2. A value outside int
// throws.
int integer_of(const Json& value, std::string_view where) {
    const double x = value.get<double>();
    // Whole numbers as they are, others truncated toward zero, like any conversion to an integer.
    const double t = std::trunc(x);
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max())
        throw Error(fmt::format("{}: integer out of range: {}", where, shown(value)));
    return static_cast<int>(t);
}

// A document value as a setting of the given kind: texts also take numbers (as written),
// numbers and integers also take texts that read as such; truth values only themselves.
SettingValue setting_value(const Json& value, SettingType type, std::string_view where) {
    switch (type) {
        case SettingType::Text:
            if (value.is_string()) return value.get<std::string>();
            if (value.is_number_float()) return format_shortest(value.get<double>());
            if (value.is_number()) return value.dump();
            wrong_type(where, "text", value);
        case SettingType::Flag:
            if (value.is_boolean()) return value.get<bool>();
            wrong_type(where, "true or false", value);
        case SettingType::Integer:
            if (value.is_number()) return integer_of(value, where);
            if (value.is_string()) return setting_from_text(type, where, value.get<std::string>());
            wrong_type(where, "an integer", value);
        case SettingType::Number:
            if (value.is_number()) return value.get<double>();
            if (value.is_string()) return setting_from_text(type, where, value.get<std::string>());
            wrong_type(where, "a number", value);
    }
    wrong_type(where, "a value", value);
}

Json json_of(const SettingValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// The style-coded keys expect their setting to hold a string, which is turned into the drawing
// code.
Json written_value(AppState& state, const BundleKey& key) {
    const SettingRef ref = find_setting(state, key.setting);
    switch (key.code) {
        case StyleCode::LineStyle:
            return plot::_ls_text_to_code(std::get<std::string>(ref.value()));
        case StyleCode::Marker:
            return plot::_marker_text_to_code(std::get<std::string>(ref.value()));
        case StyleCode::None:
            break;
    }
    return json_of(ref.value());
}

// Plain keys are coerced to the setting's own type. Style keys must be strings and are turned from
// code back into display text.
void apply_key(AppState& state, const BundleKey& key, const Json& value) {
    const std::string where = join(key.section, key.key);
    const SettingRef ref = find_setting(state, key.setting);
    if (key.code == StyleCode::None) {
        ref.set(setting_value(value, ref.type(), where));
        return;
    }
    if (!value.is_string()) wrong_type(where, "a style code", value);
    const auto& code = value.get_ref<const std::string&>();
    ref.set(key.code == StyleCode::LineStyle ? plot::_ls_code_to_text(code) : plot::_marker_code_to_text(code));
}

// "axes.limits" gives "axes". A section without a dot, or an empty one, comes back whole.
std::string_view top_of(std::string_view section) {
    return section.substr(0, section.find('.'));
}

// For each top-level name the whole table is scanned, so keys apply in table order. A key with an
// empty section matches only when its key equals the name, as scale_arrow_enable does. Its section
// is then the document itself, so its when_missing value applies whenever the document lacks that
// key. For other keys, an absent or empty section skips the key, when_missing included.
void apply_section(AppState& state, const Json& doc, std::string_view top) {
    for (const auto& key : kBundleKeys) {
        const bool leaf = key.section.empty() && key.key == top;
        if (!leaf && (key.section.empty() || top_of(key.section) != top)) continue;
        const Json* section = find_section(doc, key.section);
        if (!section) continue;
        const auto it = section->find(std::string(key.key));
        if (it != section->end()) {
            apply_key(state, key, *it);
        } else if (key.when_missing) {
            apply_key(state, key, Json::parse(key.when_missing));
        }
    }
}

// Writes one member per field of kScaleArrowFields, in that order.
Json arrow_to_json(plot::ScaleArrow& arrow) {
    Json out = Json::object();
    for (const auto& field : plot::kScaleArrowFields)
        out[std::string(field.name())] = json_of(field.bind(arrow).value());
    return out;
}

// Missing or null fields keep the ScaleArrow defaults, except enable, which starts false.
plot::ScaleArrow arrow_from_json(const Json& record, const std::string& where) {
    if (!record.is_object()) wrong_type(where, "an object", record);
    plot::ScaleArrow arrow;
    arrow.enable = false;  // a record without the field is not drawn
    for (const auto& field : plot::kScaleArrowFields) {
        const auto it = record.find(std::string(field.name()));
        if (it == record.end() || it->is_null()) continue;
        const std::string at = fmt::format("{}.{}", where, field.name());
        field.bind(arrow).set(setting_value(*it, field.type(), at));
    }
    return arrow;
}

// A scale_arrows list takes precedence. Without it, a single scale_arrow object becomes a
// one-arrow list, and with neither the arrows are cleared.
void apply_arrows(AppState& state, const Json& doc) {
    std::vector<plot::ScaleArrow> arrows;
    if (const auto list = doc.find("scale_arrows"); list != doc.end() && !list->is_null()) {
        if (!list->is_array()) wrong_type("scale_arrows", "a list", *list);
        for (std::size_t i = 0; i < list->size(); ++i)
            arrows.push_back(arrow_from_json((*list)[i], fmt::format("scale_arrows[{}]", i)));
    } else if (const auto one = doc.find("scale_arrow"); one != doc.end() && !one->is_null()) {
        arrows.push_back(arrow_from_json(*one, "scale_arrow"));
    }
    state.scale_arrows = std::move(arrows);
}

// Only the optionals that are set are written.
Json style_to_json(const SeriesStyle& s) {
    Json out = Json::object();
    const auto put = [&](const char* key, const auto& v) {
        if (v) out[key] = *v;
    };
    put("color", s.color);
    put("linestyle", s.linestyle);
    put("linewidth", s.linewidth);
    put("marker", s.marker);
    put("markersize", s.markersize);
    put("label", s.label);
    put("axis", s.axis);
    return out;
}

// This reading is lenient, unlike the other dataset fields: a non-object gives a default style,
// and fields of the wrong type are skipped.
SeriesStyle style_from_json(const Json& entry) {
    SeriesStyle s;
    if (!entry.is_object()) return s;
    const auto text = [&](const char* key, std::optional<std::string>& out) {
        if (const auto it = entry.find(key); it != entry.end() && it->is_string()) out = it->get<std::string>();
    };
    const auto number = [&](const char* key, std::optional<double>& out) {
        if (const auto it = entry.find(key); it != entry.end() && it->is_number()) out = it->get<double>();
    };
    text("color", s.color);
    text("linestyle", s.linestyle);
    number("linewidth", s.linewidth);
    text("marker", s.marker);
    number("markersize", s.markersize);
    text("label", s.label);
    text("axis", s.axis);
    return s;
}

// Pairs with text_field, which reads null back as empty.
Json text_or_null(const std::string& s) {
    return s.empty() ? Json(nullptr) : Json(s);
}

// A text field of a dataset entry; null and absence read as empty.
std::string text_field(const Json& entry, const char* key, const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return {};
    if (!it->is_string()) wrong_type(fmt::format("{}.{}", where, key), "text", *it);
    return it->get<std::string>();
}

// The node at a dotted path (list positions as numbers), or nullptr.
Json* node_at(Json& doc, std::string_view dotted) {
    Json* node = &doc;
    while (node) {
        const auto dot = dotted.find('.');
        const std::string part(dotted.substr(0, dot));
        if (node->is_object()) {
            const auto it = node->find(part);
            node = it == node->end() ? nullptr : &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            node = ec == std::errc{} && end == part.data() + part.size() && index < node->size() ? &(*node)[index]
                                                                                                 : nullptr;
        } else {
            node = nullptr;
        }
        if (dot == std::string_view::npos) break;
        dotted.remove_prefix(dot + 1);
    }
    return node;
}

}  // namespace

// Pre-filling the top-level keys with null in kDocumentOrder fixes where each key appears. Later
// assignments only replace those values.
Json _build_session_bundle(AppState& state) {
    Json doc = Json::object();
    for (const auto top : kDocumentOrder) doc[std::string(top)] = nullptr;  // fixes the key order
    doc["schema_version"] = kSchemaVersion;
    doc["app_version"] = kAppVersion;
    for (const auto& key : kBundleKeys) {
        Json* section = &doc;
        std::string_view rest = key.section;
        while (!rest.empty()) {
            const auto dot = rest.find('.');
            // operator[] creates an absent child as null, and the line below makes it an object,
            // so intermediate sections are made on first use.
            Json& child = (*section)[std::string(rest.substr(0, dot))];
            if (child.is_null()) child = Json::object();
            section = &child;
            rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        }
        (*section)[std::string(key.key)] = written_value(state, key);
    }
    // The arrows and datasets are set after the table, into the places reserved for them.
    Json arrows = Json::array();
    for (auto& arrow : state.scale_arrows) arrows.push_back(arrow_to_json(arrow));
    doc["scale_arrows"] = std::move(arrows);
    Json datasets = Json::array();
    for (const auto& ds : state.datasets) datasets.push_back(dataset_to_json(ds));
    doc["datasets"] = std::move(datasets);
    return doc;
}

// Keys outside the table and the datasets list are ignored here. A throw partway through leaves
// the earlier sections applied.
void _apply_session_bundle(AppState& state, const Json& bundle) {
    if (!bundle.is_object()) wrong_type("project.json", "an object", bundle);
    for (const auto top : kApplyOrder) {
        if (top == "scale_arrows") {
            apply_arrows(state, bundle);
        } else {
            apply_section(state, bundle, top);
        }
    }
}

// relpath_in_zip is written as null here and filled in by write_bundle_archive. Empty texts become
// null.
Json dataset_to_json(const Dataset& ds) {
    Json styles = Json::object();
    for (const auto& [column, style] : ds.series_styles) styles[column] = style_to_json(style);
    Json out = Json::object();
    out["path"] = text_or_null(ds.path);
    out["visible"] = ds.visible;
    out["color"] = ds.color ? Json(*ds.color) : Json(nullptr);
    out["x_name"] = text_or_null(ds.x_name);
    out["y_names"] = ds.y_names;
    out["series_styles"] = std::move(styles);
    out["x_expr"] = ds.x_expr;
    out["y_expr"] = ds.y_expr;
    out["relpath_in_zip"] = nullptr;
    out["header_rows"] = ds.header_rows ? Json(*ds.header_rows) : Json(nullptr);
    return out;
}

// A null field reads the same as an absent one. A field of the wrong type throws, naming a path
// such as datasets[2].visible. A color that is present must be text, and "" still sets it.
// header_rows is truncated through integer_of.
Dataset dataset_from_json(const Json& entry, const std::string& where) {
    if (!entry.is_object()) wrong_type(where, "an object", entry);
    Dataset ds;
    ds.path = text_field(entry, "path", where);
    if (const auto it = entry.find("visible"); it != entry.end() && !it->is_null()) {
        if (!it->is_boolean()) wrong_type(where + ".visible", "true or false", *it);
        ds.visible = it->get<bool>();
    }
    if (const auto it = entry.find("color"); it != entry.end() && !it->is_null())
        ds.color = text_field(entry, "color", where);
    ds.x_name = text_field(entry, "x_name", where);
    if (const auto it = entry.find("y_names"); it != entry.end() && !it->is_null()) {
        if (!it->is_array()) wrong_type(where + ".y_names", "a list", *it);
        for (const auto& name : *it) {
            if (!name.is_string()) wrong_type(where + ".y_names", "a list of texts", *it);
            ds.y_names.push_back(name.get<std::string>());
        }
    }
    if (const auto it = entry.find("series_styles"); it != entry.end() && it->is_object())
        for (const auto& [column, style] : it->items()) ds.series_styles[column] = style_from_json(style);
    ds.x_expr = text_field(entry, "x_expr", where);
    ds.y_expr = text_field(entry, "y_expr", where);
    if (const auto it = entry.find("header_rows"); it != entry.end() && !it->is_null()) {
        if (!it->is_number()) wrong_type(where + ".header_rows", "an integer", *it);
        ds.header_rows = integer_of(*it, where + ".header_rows");
    }
    return ds;
}

// The text is split at the first '=', so "a=b=c" gives key a and value "b=c". A value that does
// not parse as JSON is kept as text: "xmin=1.5" gives a number, "title=Hello" gives the string
// Hello, and "x=" gives an empty string.
SettingOverride parse_setting_override(std::string_view text) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) throw Error(fmt::format("expected KEY=VALUE, got \"{}\"", text));
    SettingOverride out{std::string(text.substr(0, eq)), {}};
    const std::string_view value = text.substr(eq + 1);
    out.value = Json::parse(value, nullptr, /*allow_exceptions=*/false);
    if (out.value.is_discarded()) out.value = std::string(value);
    return out;
}

// Builds the document from the current state. A path is accepted only if it exists there and lies
// outside datasets and the two version keys.
void check_setting_override(AppState& state, const SettingOverride& override_) {
    Json doc = _build_session_bundle(state);
    const bool data = override_.path == "datasets" || override_.path.starts_with("datasets.");
    if (data || override_.path == "schema_version" || override_.path == "app_version" || !node_at(doc, override_.path))
        throw Error("unknown key: " + override_.path);
}

// Overrides are applied in order, so a later one on the same path wins. Applying the whole
// document sets every table setting again, most of them to their current values. Values are
// type-checked only at that point.
void apply_setting_overrides(AppState& state, std::span<const SettingOverride> overrides) {
    if (overrides.empty()) return;
    Json doc = _build_session_bundle(state);
    for (const auto& o : overrides) {
        Json* node = node_at(doc, o.path);
        if (!node) throw Error("unknown key: " + o.path);
        *node = o.value;
    }
    _apply_session_bundle(state, doc);
}

}  // namespace quorvex::persist
