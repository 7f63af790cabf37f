#include "platform/engine/ContentReference.hpp"

#include <cmath>
#include <filesystem>

#include "platform/engine/BuildInfo.hpp"

namespace {
// A table cell holds one line, and a '|' of its own would end it.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

std::string Code(const std::string& text) { return "`" + Cell(text) + "`"; }

std::string RangeText(const FieldRange& range) {
    const bool low = std::isfinite(range.min), high = std::isfinite(range.max);
    if (low && high) return fields::text::Number(range.min) + " to " + fields::text::Number(range.max);
    if (low) return "at least " + fields::text::Number(range.min);
    if (high) return "at most " + fields::text::Number(range.max);
    return "";
}

std::string NameList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}
}  // namespace

std::string ContentReferenceSection(const ComponentType& type) {
    std::string out = "## " + type.name + "\n\n";
    if (type.fieldOrder.empty()) {
        out += "No fields.\n";
    } else {
        // The defaults are the members of a component built fresh, before content sets anything.
        const std::unique_ptr<Component> fresh = type.create();
        out += "| field | type | default | range | description |\n|---|---|---|---|---|\n";
        for (const std::string& field : type.fieldOrder) {
            const auto text = type.texts.find(field);
            const auto range = type.ranges.find(field);
            const auto doc = type.docs.find(field);
            out += "| " + Code(field) + " | ";
            out += (text == type.texts.end() ? "" : Cell(text->second.type)) + " | ";
            out += (text == type.texts.end() ? "" : Code(text->second.value(*fresh))) + " | ";
            out += (range == type.ranges.end() ? "" : RangeText(range->second)) + " | ";
            out += (doc == type.docs.end() ? "" : Cell(doc->second)) + " |\n";
        }
    }
    std::vector<std::string> methods, rpcs;
    for (const auto& [name, call] : type.methods) methods.push_back(Code(name));
    for (const auto& [name, rpc] : type.rpcs)
        rpcs.push_back(Code(name) + " (" + std::to_string(rpc.argumentCount) +
                       (rpc.argumentCount == 1 ? " argument" : " arguments") +
                       (rpc.from == RpcFrom::Anyone ? ", from any peer)" : ")"));
    if (!methods.empty()) out += "\nHandler methods: " + NameList(methods) + ".\n";
    if (!rpcs.empty()) out += "\nRemote calls: " + NameList(rpcs) + ".\n";
    return out;
}

std::string ContentReference(const ComponentRegistry& registry) {
    std::string out =
        "# Content reference\n\n"
        "Every component a scene or template can carry, with the fields content sets on it: the field's\n"
        "name as content writes it, its type, the value a component has when content leaves the field out,\n"
        "the values the loader accepts (for a list, each element's) and what the field is for. Enums are\n"
        "written by name. Handler methods are what an editor handler may call; remote calls are what a\n"
        "networked object receives.\n\n"
        "This file is written from the component field tables; do not edit it by hand. After changing a\n"
        "field or its description, write it again with\n\n"
        "    " + std::string(kContentReferenceCommand) + "\n";
    for (const auto& [name, type] : registry.Types())
        if (!type.fixture) out += "\n" + ContentReferenceSection(type);
    return out;
}

std::vector<std::string> UndescribedFields(const ComponentRegistry& registry) {
    std::vector<std::string> out;
    for (const auto& [name, type] : registry.Types()) {
        if (type.fixture) continue;
        for (const std::string& field : type.fieldOrder) {
            auto doc = type.docs.find(field);
            if (doc == type.docs.end() || doc->second.empty()) out.push_back(name + "." + field);
        }
    }
    return out;
}

std::string ContentReferencePath() {
    return (std::filesystem::path(BuiltInContentDir()).parent_path() / "docs" / "content.md").string();
}
