#pragma once
// A tuning table that content holds as one field of one component on a template, read with
// the field's own reader outside any build: code that needs the table without an object (a
// spell's cooldown, an achievement's reward) reads it here. The validator reads the same
// field when it builds the template, so a bad row is refused at the start, and a reader that
// finds one here throws a ContentError naming the file, the component and the key.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"

namespace contenttable {

namespace detail {
// A table names templates at most, never objects of a scene.
class TableContext : public LoadContext {
public:
    explicit TableContext(const Content& content) : content_(content) {}
    const ObjectSpec* FindTemplate(const std::string& name) override {
        const ObjectSpec* s = content_.FindTemplate(name);
        if (!s) throw FieldError("unknown template '" + name + "'");
        return s;
    }
    void Defer(std::function<void()> step) override { step(); }
    GameObject* ResolvePath(const std::string& path) override {
        throw FieldError("a table names no object ('" + path + "')");
    }

private:
    const Content& content_;
};
}  // namespace detail

// The value of field on the component type of the template, as the last set that writes it
// has it; nullopt when the template, the component or the field is not there.
template <class V>
std::optional<V> Read(const Content& content, const std::string& templateName, const std::string& type,
                      const std::string& field) {
    const ObjectSpec* spec = content.FindTemplate(templateName);
    if (!spec) return std::nullopt;
    std::optional<V> out;
    for (const ComponentSpec& c : spec->components) {
        if (c.type != type) continue;
        for (const ComponentSpec::FieldSet& set : c.fieldSets) {
            if (!set.fields().contains(field)) continue;
            V value{};
            detail::TableContext ctx(content);
            try {
                fields::Read(set.fields()[field], value, ctx);
            } catch (const FieldError& e) {
                const std::string where = set.where.empty() ? spec->file + ": " + spec->sourcePath : set.where;
                throw ContentError({where + " " + type + "." + field + ": " + e.what()});
            }
            out = std::move(value);
        }
    }
    return out;
}

}  // namespace contenttable
