#include "platform/engine/Content.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string s = "content is broken:";
    for (auto& e : errors) s += "\n  " + e;
    return s;
}
const std::string kEmpty;
}  // namespace

ContentError::ContentError(std::vector<std::string> errors)
    : std::runtime_error(JoinErrors(errors)), errors_(std::move(errors)) {}

const std::string& Prefab::name() const { return spec_ ? spec_->name : kEmpty; }

// ---------------------------------------------------------------- parsing

namespace {

struct RawTemplate {
    std::string file;
    const json* doc = nullptr;  // the parsed file, alive until the parser is done
};

class Parser {
public:
    std::vector<std::string> errors;
    std::map<std::string, RawTemplate> raw;
    std::map<std::string, std::unique_ptr<ObjectSpec>>* templates = nullptr;
    std::set<std::string> expanding;

    void Error(const std::string& file, const std::string& path, const std::string& msg) {
        errors.push_back(file + ": " + path + ": " + msg);
    }

    const ObjectSpec* Template(const std::string& name, const std::string& file, const std::string& path) {
        if (auto it = templates->find(name); it != templates->end()) return it->second.get();
        auto r = raw.find(name);
        if (r == raw.end()) {
            Error(file, path, "unknown template '" + name + "'");
            return nullptr;
        }
        if (expanding.count(name)) {
            Error(file, path, "template '" + name + "' contains itself");
            return nullptr;
        }
        expanding.insert(name);
        auto spec = std::make_unique<ObjectSpec>();
        ParseNode(*r->second.doc, r->second.file, "", *spec, 0, false);
        expanding.erase(name);
        spec->name = name;
        ObjectSpec* out = spec.get();
        (*templates)[name] = std::move(spec);
        return out;
    }

    static bool ReadVec(const json& j, Vector3& v) {
        if (!j.is_array() || j.size() != 3) return false;
        for (auto& e : j)
            if (!e.is_number()) return false;
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }

    void ParseComponent(const json& cj, const std::string& file, const std::string& path, ObjectSpec& node,
                        int scope, bool allowMerge) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(file, path, "a component needs a \"type\"");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        const ComponentType* ct = ComponentRegistry::Instance().Find(type);
        if (!ct) {
            Error(file, path, "unknown component '" + type + "'");
            return;
        }
        for (auto& [k, v] : cj.items())
            if (k != "type" && k != "fields" && k != "enabled") Error(file, path + "." + k, "unknown key");
        json fieldsJson = cj.value("fields", json::object());
        if (!fieldsJson.is_object()) {
            Error(file, path + ".fields", "expected an object");
            return;
        }
        for (auto& [k, v] : fieldsJson.items())
            if (!ct->fields.count(k)) Error(file, path + ".fields." + k, "unknown field '" + k + "' of " + type);
        ComponentSpec* target = nullptr;
        if (allowMerge)
            for (auto& c : node.components)
                if (c.type == type) {
                    target = &c;
                    break;
                }
        if (!target) {
            node.components.push_back({});
            target = &node.components.back();
            target->type = type;
        }
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean())
                Error(file, path + ".enabled", "expected true or false");
            else
                target->enabled = cj["enabled"].get<bool>();
        }
        if (!fieldsJson.empty()) target->fieldSets.push_back({fieldsJson, scope, file + ": " + path});
    }

    // depth: how deep this node sits in the file's tree; sceneScope: the file is a scene.
    void ParseNode(const json& j, const std::string& file, const std::string& path, ObjectSpec& node, int depth,
                   bool sceneScope) {
        static const std::set<std::string> keys = {"name",       "tag",      "active",   "position", "rotation",
                                                   "scale",      "template", "components", "children", "overrides"};
        if (!j.is_object()) {
            Error(file, path.empty() ? "(root)" : path, "an object must be a JSON object");
            return;
        }
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) Error(file, path + "." + k, "unknown key '" + k + "'");
        bool isInstance = j.contains("template");
        if (isInstance) {
            if (!j["template"].is_string()) {
                Error(file, path + ".template", "expected a template name");
                return;
            }
            const ObjectSpec* t = Template(j["template"].get<std::string>(), file, path + ".template");
            if (!t) return;
            node = *t;  // a full copy; the instance's own values go on top
        }
        node.file = file;
        node.sourcePath = path.empty() ? "(root)" : path;
        auto str = [&](const char* key, std::string& out) {
            if (!j.contains(key)) return;
            if (!j[key].is_string())
                Error(file, path + "." + key, "expected a text");
            else
                out = j[key].get<std::string>();
        };
        str("name", node.name);
        str("tag", node.tag);
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                Error(file, path + ".active", "expected true or false");
            else
                node.active = j["active"].get<bool>();
        }
        auto vec = [&](const char* key, Vector3& out) {
            if (j.contains(key) && !ReadVec(j[key], out)) Error(file, path + "." + key, "expected [x, y, z]");
        };
        vec("position", node.position);
        vec("rotation", node.rotation);
        vec("scale", node.scale);
        int scope = sceneScope ? -1 : depth;
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                Error(file, path + ".components", "expected a list");
            } else {
                for (size_t i = 0; i < j["components"].size(); ++i)
                    ParseComponent(j["components"][i], file, path + ".components[" + std::to_string(i) + "]", node,
                                   scope, isInstance);
            }
        }
        if (j.contains("overrides")) {
            if (!isInstance) Error(file, path + ".overrides", "only a template instance has overrides");
            const json& ov = j["overrides"];
            if (!ov.is_array()) {
                Error(file, path + ".overrides", "expected a list");
            } else {
                for (size_t i = 0; i < ov.size(); ++i) {
                    std::string op = path + ".overrides[" + std::to_string(i) + "]";
                    if (!ov[i].is_object() || !ov[i].contains("path") || !ov[i]["path"].is_string()) {
                        Error(file, op, "an override needs a \"path\"");
                        continue;
                    }
                    ObjectSpec* target = FindChild(node, ov[i]["path"].get<std::string>());
                    if (!target) {
                        Error(file, op + ".path", "no child '" + ov[i]["path"].get<std::string>() + "'");
                        continue;
                    }
                    json comp = ov[i];
                    comp.erase("path");
                    std::string childPath = ov[i]["path"].get<std::string>();
                    int childDepth = static_cast<int>(std::count(childPath.begin(), childPath.end(), '/')) + 1;
                    ParseComponent(comp, file, op, *target, sceneScope ? -1 : depth + childDepth, true);
                }
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                Error(file, path + ".children", "expected a list");
            } else {
                for (size_t i = 0; i < j["children"].size(); ++i) {
                    node.children.push_back({});
                    ParseNode(j["children"][i], file, path + ".children[" + std::to_string(i) + "]",
                              node.children.back(), depth + 1, sceneScope);
                }
            }
        }
        if (node.name.empty()) Error(file, node.sourcePath, "an object needs a name");
    }

    static ObjectSpec* FindChild(ObjectSpec& node, const std::string& path) {
        ObjectSpec* cur = &node;
        std::stringstream ss(path);
        std::string part;
        while (std::getline(ss, part, '/')) {
            ObjectSpec* next = nullptr;
            for (auto& c : cur->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }
};

bool ReadJsonFile(const fs::path& p, json& out, std::vector<std::string>& errors) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        errors.push_back(p.string() + ": cannot be read");
        return false;
    }
    // Read whole, then parsed from memory: the parser reads a stream a character at a time.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
    }
    if (!in) {
        errors.push_back(p.string() + ": cannot be read");
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        errors.push_back(p.string() + ": bad JSON: " + e.what());
        return false;
    } catch (const std::exception& e) {
        errors.push_back(p.string() + ": cannot be read: " + e.what());
        return false;
    }
    return true;
}

}  // namespace

namespace {
std::map<std::string, SceneSections::Check>& SectionChecks() {
    static std::map<std::string, SceneSections::Check> checks;
    return checks;
}
}  // namespace

bool SceneSections::Register(const std::string& key, Check check) {
    return SectionChecks().emplace(key, std::move(check)).second;
}

const SceneSections::Check* SceneSections::Find(const std::string& key) {
    auto it = SectionChecks().find(key);
    return it == SectionChecks().end() ? nullptr : &it->second;
}

std::vector<std::string> SceneSections::Keys() {
    std::vector<std::string> keys;
    for (auto& [key, check] : SectionChecks()) keys.push_back(key);
    return keys;
}

struct ContentAccess {
    static std::shared_ptr<Content> Make(const std::string& dir,
                                         const std::vector<std::pair<std::string, json>>& templateDocs,
                                         const std::vector<std::pair<std::string, json>>& sceneDocs,
                                         std::vector<std::string> errors, bool validate) {
        auto content = std::shared_ptr<Content>(new Content());
        content->dir_ = dir;
        Parser parser;
        parser.errors = std::move(errors);
        parser.templates = &content->templates_;
        for (auto& [file, doc] : templateDocs) {
            if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) {
                parser.Error(file, "(root)", "a template needs a \"name\"");
                continue;
            }
            std::string name = doc["name"].get<std::string>();
            if (parser.raw.count(name)) {
                parser.Error(file, "name", "template '" + name + "' is also defined in " + parser.raw[name].file);
                continue;
            }
            parser.raw[name] = {file, &doc};
        }
        for (auto& [name, r] : parser.raw) parser.Template(name, r.file, "(root)");
        std::set<std::string> sceneNames;
        for (auto& [file, doc] : sceneDocs) {
            if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() || !doc.contains("buildIndex") ||
                !doc["buildIndex"].is_number_integer()) {
                parser.Error(file, "(root)", "a scene needs a \"name\" and a \"buildIndex\"");
                continue;
            }
            auto scene = std::make_unique<SceneSpec>();
            for (auto& [k, v] : doc.items()) {
                if (k == "name" || k == "buildIndex" || k == "objects") continue;
                const SceneSections::Check* check = SceneSections::Find(k);
                if (!check) {
                    parser.Error(file, k, "unknown key '" + k + "'");
                    continue;
                }
                try {
                    (*check)(v);
                    scene->sections[k] = v;
                } catch (const std::exception& e) {
                    parser.Error(file, k, e.what());
                }
            }
            scene->name = doc["name"].get<std::string>();
            scene->buildIndex = doc["buildIndex"].get<int>();
            scene->file = file;
            if (scene->buildIndex < 0) {
                parser.Error(file, "buildIndex", "build index " + std::to_string(scene->buildIndex) + " is below 0");
                continue;
            }
            if (content->scenes_.count(scene->buildIndex)) {
                parser.Error(file, "buildIndex",
                             "build index " + std::to_string(scene->buildIndex) + " is also used by " +
                                 content->scenes_[scene->buildIndex]->file);
                continue;
            }
            if (!sceneNames.insert(scene->name).second) {
                parser.Error(file, "name", "scene name '" + scene->name + "' is used twice");
                continue;
            }
            static const json kNoObjects = json::array();
            const json& objects = doc.contains("objects") ? doc["objects"] : kNoObjects;
            if (!objects.is_array()) {
                parser.Error(file, "objects", "expected a list");
                continue;
            }
            for (size_t i = 0; i < objects.size(); ++i) {
                scene->objects.push_back({});
                parser.ParseNode(objects[i], file, "objects[" + std::to_string(i) + "]", scene->objects.back(), 0,
                                 true);
            }
            content->scenes_[scene->buildIndex] = std::move(scene);
        }
        if (!parser.errors.empty()) throw ContentError(parser.errors);
        if (validate) {
            auto problems = content->Validate();
            if (!problems.empty()) throw ContentError(problems);
        }
        return content;
    }
};

std::shared_ptr<const Content> Content::LoadDirectory(const std::string& dir, bool validate) {
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, json>> templateDocs, sceneDocs;
    auto readAll = [&](const fs::path& sub, std::vector<std::pair<std::string, json>>& out) {
        if (!fs::is_directory(sub)) {
            errors.push_back(sub.string() + ": folder is missing");
            return;
        }
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(sub, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            std::error_code kind;
            if (it->is_regular_file(kind)) {
                files.push_back(it->path());
            } else if (it->is_directory(kind)) {
                // A folder under a content file's name stands where a scene or template should be.
                errors.push_back(it->path().string() + ": is a folder, not a content file");
                it.disable_recursion_pending();
            } else
                // A content file that is no file (a dangling link, a device) is named, not skipped.
                errors.push_back(it->path().string() + ": cannot be read (not a regular file)");
        }
        if (ec) errors.push_back(sub.string() + ": cannot be listed: " + ec.message());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            json doc;
            if (ReadJsonFile(f, doc, errors)) out.emplace_back(fs::relative(f, dir).string(), std::move(doc));
        }
    };
    readAll(fs::path(dir) / "templates", templateDocs);
    readAll(fs::path(dir) / "scenes", sceneDocs);
    return ContentAccess::Make(dir, templateDocs, sceneDocs, std::move(errors), validate);
}

std::shared_ptr<const Content> Content::Builder::Build(bool validate) const {
    return ContentAccess::Make("", templates, scenes, {}, validate);
}

const ObjectSpec* Content::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}
const SceneSpec* Content::FindScene(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : it->second.get();
}
const SceneSpec* Content::FindScene(const std::string& name) const {
    for (auto& [i, s] : scenes_)
        if (s->name == name) return s.get();
    return nullptr;
}
std::vector<int> Content::BuildIndices() const {
    std::vector<int> out;
    for (auto& [i, s] : scenes_) out.push_back(i);
    return out;
}
std::vector<std::string> Content::TemplateNames() const {
    std::vector<std::string> out;
    for (auto& [n, s] : templates_) out.push_back(n);
    return out;
}

// ---------------------------------------------------------------- building

namespace {

class BuildContext : public LoadContext {
public:
    BuildContext(World& w, std::vector<std::string>* errors) : world_(w), errors_(errors) {}

    struct Pending {
        std::function<void()> step;
        std::string where;
    };

    const ObjectSpec* FindTemplate(const std::string& name) override {
        const ObjectSpec* s = world_.hasContent() ? world_.content().FindTemplate(name) : nullptr;
        if (!s) throw FieldError("unknown template '" + name + "'");
        return s;
    }
    void Defer(std::function<void()> step) override { pending_.push_back({std::move(step), Where()}); }
    GameObject* ResolvePath(const std::string& path) override {
        GameObject* g = nullptr;
        if (scopeRoot_) {
            g = (path.empty() || path == ".") ? scopeRoot_ : scopeRoot_->Find(path);
        } else {
            std::string first = path.substr(0, path.find('/'));
            for (GameObject* r : sceneRoots_)
                if (r->name == first) {
                    g = path.find('/') == std::string::npos ? r : r->Find(path.substr(path.find('/') + 1));
                    if (g) break;
                }
        }
        if (!g) throw FieldError("no object at path '" + path + "'");
        return g;
    }

    void Report(const std::string& where, const std::string& msg) {
        if (errors_)
            errors_->push_back(where + ": " + msg);
        else
            throw ContentError({where + ": " + msg});
    }

    // Creates the objects and components of a tree; fields come in ApplyFields.
    GameObject* Create(const ObjectSpec& spec, GameObject* parent, const std::string& name,
                       std::vector<GameObject*>& created) {
        GameObject* g = world_.CreateObject(name, parent);
        created.push_back(g);
        g->tag = spec.tag;
        g->transform.localPosition = spec.position;
        g->transform.localRotation = Quaternion::Euler(spec.rotation);
        g->transform.localScale = spec.scale;
        for (auto& c : spec.components) {
            Component* comp = g->AddComponentByName(c.type);
            if (!comp) {
                Report(spec.file + ": " + spec.sourcePath, "unknown component '" + c.type + "'");
                continue;
            }
            comp->SetEnabled(c.enabled);
        }
        for (auto& child : spec.children) Create(child, g, child.name, created);
        // Inactive objects are switched off once the tree exists so no hook sees half a tree.
        return g;
    }

    void ApplyFields(const ObjectSpec& spec, GameObject* g, std::vector<GameObject*>& ancestors) {
        ancestors.push_back(g);
        size_t ci = 0;
        for (auto& cs : spec.components) {
            Component* comp = ci < g->components().size() ? g->components()[ci].get() : nullptr;
            ++ci;
            if (!comp) continue;
            const ComponentType* type = ComponentRegistry::Instance().Find(cs.type);
            for (auto& set : cs.fieldSets) {
                if (set.scopeDepth < 0 || set.scopeDepth >= static_cast<int>(ancestors.size()))
                    scopeRoot_ = set.scopeDepth < 0 ? nullptr : ancestors.front();
                else
                    scopeRoot_ = ancestors[ancestors.size() - 1 - static_cast<size_t>(set.scopeDepth)];
                for (auto& [key, value] : set.fields().items()) {
                    place_ = {&spec, &set.where, &cs.type, &key};
                    auto f = type->fields.find(key);
                    if (f == type->fields.end()) {
                        Report(Where(), "unknown field");
                        continue;
                    }
                    try {
                        f->second(*comp, value, *this);
                    } catch (const FieldError& e) {
                        Report(Where(), e.what());
                    }
                }
            }
        }
        for (size_t i = 0; i < spec.children.size() && i < g->childCount(); ++i)
            ApplyFields(spec.children[i], g->GetChild(i), ancestors);
        ancestors.pop_back();
    }

    void SetActiveFlags(const ObjectSpec& spec, GameObject* g) {
        for (size_t i = 0; i < spec.children.size() && i < g->childCount(); ++i)
            SetActiveFlags(spec.children[i], g->GetChild(i));
        if (!spec.active) g->SetActive(false);
    }

    void RunPending() {
        for (auto& p : pending_) {
            try {
                p.step();
            } catch (const FieldError& e) {
                Report(p.where, e.what());
            }
        }
        pending_.clear();
    }

    std::vector<GameObject*> sceneRoots_;

private:
    World& world_;
    std::vector<std::string>* errors_;
    std::vector<Pending> pending_;
    GameObject* scopeRoot_ = nullptr;
    // The field being applied; its place is spelled out only for a report or a deferred step,
    // so a build writes no text for the fields that go well.
    struct FieldPlace {
        const ObjectSpec* spec = nullptr;
        const std::string* setWhere = nullptr;
        const std::string* type = nullptr;
        const std::string* key = nullptr;
    };
    FieldPlace place_;
    std::string Where() const {
        if (!place_.spec) return {};
        // An override or an instance's values were written in another file than the node.
        return (place_.setWhere->empty() ? place_.spec->file + ": " + place_.spec->sourcePath : *place_.setWhere) +
               " " + *place_.type + "." + *place_.key;
    }
};

}  // namespace

GameObject* World::BuildTree(const ObjectSpec& spec, GameObject* parent, bool asClone,
                             std::vector<GameObject*>& created, std::vector<std::string>* errors) {
    ++buildDepth_;
    BuildContext ctx(*this, errors);
    GameObject* root = ctx.Create(spec, parent, asClone ? spec.name + "(Clone)" : spec.name, created);
    std::vector<GameObject*> ancestors;
    try {
        ctx.ApplyFields(spec, root, ancestors);
        ctx.RunPending();
        ctx.SetActiveFlags(spec, root);
    } catch (...) {
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    return root;
}

void World::BuildScene(const SceneSpec& scene, std::vector<std::string>* errors) {
    ++buildDepth_;
    BuildContext ctx(*this, errors);
    std::vector<GameObject*> created;
    std::vector<GameObject*> roots;
    for (auto& o : scene.objects) roots.push_back(ctx.Create(o, nullptr, o.name, created));
    // Scene paths also reach objects that survived the load (a persistent manager, say).
    for (GameObject* r : RootObjects()) ctx.sceneRoots_.push_back(r);
    try {
        for (size_t i = 0; i < roots.size(); ++i) {
            std::vector<GameObject*> ancestors;
            ctx.ApplyFields(scene.objects[i], roots[i], ancestors);
        }
        ctx.RunPending();
        for (size_t i = 0; i < roots.size(); ++i) ctx.SetActiveFlags(scene.objects[i], roots[i]);
    } catch (...) {
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    if (buildDepth_ == 0) RunCreationHooks(created);
}

std::vector<std::string> Content::Validate() const {
    std::vector<std::string> errors;
    // A non-owning alias: the scratch world only reads this content while it lives.
    std::shared_ptr<const Content> self(std::shared_ptr<const Content>{}, this);
    for (auto& [index, scene] : scenes_) {
        WorldOptions opts;
        opts.content = self;
        opts.runHooks = false;
        World scratch(opts);
        try {
            scratch.BuildScene(*scene, &errors);
        } catch (const std::exception& e) {
            errors.push_back(scene->file + ": " + e.what());
        }
    }
    for (auto& [name, spec] : templates_) {
        WorldOptions opts;
        opts.content = self;
        opts.runHooks = false;
        World scratch(opts);
        std::vector<GameObject*> created;
        try {
            scratch.BuildTree(*spec, nullptr, true, created, &errors);
        } catch (const std::exception& e) {
            errors.push_back(spec->file + ": " + e.what());
        }
    }
    return errors;
}

// ---------------------------------------------------------------- field readers

namespace fields {
void Read(const json& j, Vector2& out, LoadContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) throw FieldError("expected [x, y]");
    out = {j[0].get<float>(), j[1].get<float>()};
}
void Read(const json& j, Vector3& out, LoadContext&) {
    if (!Parser::ReadVec(j, out)) throw FieldError("expected [x, y, z]");
}
void Read(const json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        throw FieldError("expected a colour like \"#RRGGBB\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b, a]");
    for (auto& e : j)
        if (!e.is_number()) throw FieldError("expected a colour [r, g, b, a]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}
void Read(const json& j, Prefab& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected a template name or null");
    out = Prefab(ctx.FindTemplate(j.get<std::string>()));
}
void Read(const json& j, Ref<GameObject>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected an object path or null");
    GameObject* g = ctx.ResolvePath(j.get<std::string>());
    Ref<GameObject>* slot = &out;
    ctx.Defer([slot, g] { *slot = g; });
}
void Read(const json& j, PersistentCall& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string())
        throw FieldError("a handler needs \"target\", \"component\" and \"method\"");
    out.method = j["method"].get<std::string>();
    out.component = j.value("component", std::string("GameObject"));
    out.argument = j.value("argument", json());
    std::string path = j.value("target", std::string("."));
    GameObject* g = ctx.ResolvePath(path);
    PersistentCall* slot = &out;
    std::string comp = out.component, method = out.method;
    ctx.Defer([slot, g, comp, method, path] {
        if (comp == "GameObject") {
            if (method != "SetActive") throw FieldError("GameObject has no handler method '" + method + "'");
        } else {
            const ComponentType* t = ComponentRegistry::Instance().Find(comp);
            if (!t) throw FieldError("unknown component '" + comp + "'");
            if (!t->methods.count(method)) throw FieldError(comp + " has no handler method '" + method + "'");
            bool found = false;
            for (auto& c : g->components())
                if (c->typeName() == comp) found = true;
            if (!found) throw FieldError("object '" + path + "' has no " + comp);
        }
        slot->target = g;
    });
}
}  // namespace fields
