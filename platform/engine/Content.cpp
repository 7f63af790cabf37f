/*
 * Turns JSON templates and scenes into specs, and specs into live objects. A Content is either
 * parsed whole, or keeps the texts, learns only their names at first and parses each one under its
 * lock when it is asked for. Templates are expanded by copying, so a finished spec is a complete
 * tree. A build then creates the objects, applies the fields, runs the deferred steps and last
 * switches objects off. Faults are texts that name file and place: parsing throws them together as
 * a ContentError, while building throws the first one unless the caller passed a list.
 */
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
// Prefab::name returns a reference, so a prefab without a spec needs a string that outlives the
// call.
const std::string kEmpty;
}  // namespace

// The base class is initialised before errors_, so the message is joined from the list before the
// list is moved away.
ContentError::ContentError(std::vector<std::string> errors)
    : std::runtime_error(JoinErrors(errors)), errors_(std::move(errors)) {}

const std::string& Prefab::name() const { return spec_ ? spec_->name : kEmpty; }

// ---------------------------------------------------------------- parsing

namespace {

// Make fills doc and leaves text empty; MakeUnparsed leaves doc null and moves the text in.
// Template picks its way by whether doc is set.
struct RawTemplate {
    std::string file;
    const json* doc = nullptr;  // the parsed file, alive until the parser is done
    std::string text;           // or the file's text, parsed when the template is first asked for
};

// Turns JSON nodes into ObjectSpec trees. A fault is added to errors and parsing goes on, so one
// run tells as many as it can; whoever drives the parser must look at errors before handing out a
// spec. templates has to point at the content's map before the first call of Template.
class Parser {
public:
    std::vector<std::string> errors;
    std::map<std::string, RawTemplate> raw;
    std::map<std::string, std::unique_ptr<ObjectSpec>>* templates = nullptr;
    // The templates being expanded at this moment, from the outermost down to the current one.
    // Meeting one of them again means a cycle.
    std::set<std::string> expanding;

    void Error(const std::string& file, const std::string& path, const std::string& msg) {
        errors.push_back(file + ": " + path + ": " + msg);
    }

    // A file read at load and parsed only now.
    bool ParseText(const std::string& text, const std::string& file, json& out) {
        try {
            out = json::parse(text);
            return true;
        } catch (const std::exception& e) {
            Error(file, "(root)", std::string("bad JSON: ") + e.what());
            return false;
        }
    }

    // Gives the spec of a template, expanding it on the first ask and keeping it in templates.
    // ParseNode calls back here for nested templates, so they are expanded in the order they are
    // needed, whatever the order of the files. Null means an unknown or cyclic name, already told
    // in errors; a template with faults in its body still gets a spec.
    const ObjectSpec* Template(const std::string& name, const std::string& file, const std::string& path) {
        if (auto it = templates->find(name); it != templates->end()) return it->second.get();
        auto r = raw.find(name);
        if (r == raw.end()) {
            Error(file, path, "unknown template '" + name + "'");
            return nullptr;
        }
        // If A holds B and B holds A, asking for A puts A and then B into expanding, and the
        // second ask for A ends here. Without this test the two would call each other without end.
        if (expanding.count(name)) {
            Error(file, path, "template '" + name + "' contains itself");
            return nullptr;
        }
        expanding.insert(name);
        auto spec = std::make_unique<ObjectSpec>();
        if (r->second.doc) {
            ParseNode(*r->second.doc, r->second.file, "", *spec, 0, false);
        } else {
            json doc;
            if (ParseText(r->second.text, r->second.file, doc)) ParseNode(doc, r->second.file, "", *spec, 0, false);
            // Swapping with a temporary releases the buffer, where clear() could keep it. The text
            // is not needed again: from now on the spec is found in templates first.
            std::string().swap(r->second.text);
        }
        expanding.erase(name);
        spec->name = name;
        // Taken before the move below empties spec. The object itself stays where it is on the
        // heap, so the pointer holds as the map grows.
        ObjectSpec* out = spec.get();
        (*templates)[name] = std::move(spec);
        return out;
    }

    // Writes v only once all three entries are known to be numbers, so a refused value leaves what
    // was there before: the default, or what the template gave.
    static bool ReadVec(const json& j, Vector3& v) {
        if (!j.is_array() || j.size() != 3) return false;
        for (auto& e : j)
            if (!e.is_number()) return false;
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }

    // Adds one component entry to node or, with allowMerge, folds it into the first component of
    // the same type; that is how an instance or an override changes a template's component instead
    // of adding a second one. Folding appends a further field set behind the earlier ones, and
    // ApplyFields goes through them in that order. scope travels with the set, so object paths in
    // it are looked up from the tree they were written for.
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
        // A misspelt field is told here, at parse time, with its full path. It still goes into the
        // field set, but the entry in errors keeps the content from being handed out.
        for (auto& [k, v] : fieldsJson.items())
            if (!ct->fields.count(k)) Error(file, path + ".fields." + k, "unknown field '" + k + "' of " + type);
        ComponentSpec* target = nullptr;
        // Two entries of one type in a plain node give two components. In a template instance the
        // second entry lands in the component the first one found or made.
        if (allowMerge)
            for (auto& c : node.components)
                if (c.type == type) {
                    target = &c;
                    break;
                }
        if (!target) {
            node.components.push_back({});
            // Taken after push_back, which may move the elements to new storage.
            target = &node.components.back();
            target->type = type;
        }
        // Written only when the key is present, so an override that changes nothing but fields
        // keeps the template's enabled state.
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean())
                Error(file, path + ".enabled", "expected true or false");
            else
                target->enabled = cj["enabled"].get<bool>();
        }
        // An entry without fields, such as one that only sets enabled, adds no set. The text
        // stored with the set is the place a build names when one of these values turns out wrong.
        if (!fieldsJson.empty()) target->fieldSets.push_back({fieldsJson, scope, file + ": " + path});
    }

    // depth: how deep this node sits in the file's tree; sceneScope: the file is a scene.
    void ParseNode(const json& j, const std::string& file, const std::string& path, ObjectSpec& node, int depth,
                   bool sceneScope) {
        // The keys an object may have. Others are told as faults, so a typing error such as
        // "postion" does not quietly leave the default in place.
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
            // Template has already told the fault. The rest of the node is skipped, because its
            // overrides would find no children and only add more faults.
            if (!t) return;
            node = *t;  // a full copy; the instance's own values go on top
        }
        // The copy brought the template's file and path along. Only this node takes the place of
        // the instance; the children copied with it go on naming the template's file.
        node.file = file;
        node.sourcePath = path.empty() ? "(root)" : path;
        // A missing key leaves the value as it is, so an instance keeps the tag or name of its
        // template unless it gives its own. The vectors below work the same way.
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
        // The scope tells how many parents to climb from a node to the root of the tree its values
        // were written for. A node two levels down in a template has scope 2 and still climbs two
        // levels when the template is placed deep inside another one, so its paths go on starting
        // at the template's own root. Values in a scene file get -1, and their paths start at the
        // scene's root objects.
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
        // Handled before the node's own children are added, so an override reaches only children
        // that came with the template.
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
                    // Without its path an override has the form of a component entry. The key has
                    // to go, or ParseComponent would tell it as unknown.
                    json comp = ov[i];
                    comp.erase("path");
                    std::string childPath = ov[i]["path"].get<std::string>();
                    // The values belong to this file, so the climb must end at this file's root
                    // and not at the nested template's. For "Arm/Hand" one slash gives 2; on an
                    // instance at depth 1 the scope is 3, which leads from Hand over Arm and the
                    // instance to the root.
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
                    // The child is parsed in place. The recursion adds only to the child's own
                    // lists, so the reference from back() holds until it returns.
                    node.children.push_back({});
                    ParseNode(j["children"][i], file, path + ".children[" + std::to_string(i) + "]",
                              node.children.back(), depth + 1, sceneScope);
                }
            }
        }
        // Checked last, when the name may have come from the template as well as from this node's
        // own key.
        if (node.name.empty()) Error(file, node.sourcePath, "an object needs a name");
    }

    // Follows child names separated by slashes, one level for each part, and gives null as soon as
    // a part has no match. Among children with the same name the first is taken.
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

bool ReadText(const fs::path& p, std::string& text, std::vector<std::string>& errors) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        errors.push_back(p.string() + ": cannot be read");
        return false;
    }
    // Read whole, then parsed from memory: the parser reads a stream a character at a time.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed seek gives a size of -1; the read is skipped and the failed stream is told below.
    // An empty file skips the read as well but passes with an empty text, which the JSON parser
    // then refuses. A read that comes up short also leaves the stream failed.
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
    }
    if (!in) {
        errors.push_back(p.string() + ": cannot be read");
        return false;
    }
    return true;
}

// On false the fault is in errors and out must not be used. Malformed text is worded apart from
// other failures of the parse.
bool ParseJsonText(const fs::path& p, const std::string& text, json& out, std::vector<std::string>& errors) {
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
// A static inside a function is made on first use, so Register works even when it is called while
// other static objects are still being set up.
std::map<std::string, SceneSections::Check>& SectionChecks() {
    static std::map<std::string, SceneSections::Check> checks;
    return checks;
}
}  // namespace

// The first check under a key stays; a second one is dropped and the call gives false. A check for
// "name", "buildIndex" or "objects" would never run, since SceneSectionsOf skips those keys before
// it looks here.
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

namespace {
// Reads the root keys wanted of a JSON text and stops there, so a start learns every file's
// name and build index without parsing the rest. A structured value of a wanted key stands as
// an empty object, which the checks of the key refuse.
class HeaderScan final : public nlohmann::json_sax<json> {
public:
    explicit HeaderScan(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    json header = json::object();
    std::string error;  // the parser's message when the text broke off before the keys

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override { return Value(v); }
    bool binary(binary_t&) override { return Value(nullptr); }
    bool start_object(std::size_t) override { return Open(); }
    // A list at the root ends the scan with an empty header and no parser message, so the name
    // check that follows tells the fault.
    bool start_array(std::size_t) override { return depth_ > 0 && Open(); }
    // Keys of nested objects are passed over, so the "name" of a child object is never taken for
    // the name of the file.
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    bool Wanted() const { return depth_ == 1 && std::find(keys_.begin(), keys_.end(), key_) != keys_.end(); }
    // Returning false stops the parser. In {"name": "A", "buildIndex": 2, "objects": [...]} the
    // scan ends at the 2 and the objects are not read. When the objects stand before buildIndex,
    // they are read through first.
    bool Value(json v) {
        if (depth_ == 0) return false;  // a text that is no object has no header
        if (Wanted()) header[key_] = std::move(v);
        return header.size() < keys_.size();
    }
    bool Open() {
        if (Wanted()) header[key_] = json::object();
        ++depth_;
        return true;
    }
    // Inside the root the scan goes on. When the root object closes, it goes on only while a
    // wanted key is missing, and then text after the object is told as bad JSON.
    bool Close() {
        --depth_;
        return depth_ > 0 || header.size() < keys_.size();
    }
    std::vector<std::string> keys_;
    std::string key_;
    // How many objects and lists are open: 0 before the root object, 1 among its own keys.
    int depth_ = 0;
};

struct TextFile {
    std::string file;  // relative to the content folder, as messages name it
    fs::path path;
    std::string text;
};
}  // namespace

// What a content loaded without validation still has to parse. A parsed scene moves from scenes to
// the content's scenes_, while its name stays in sceneByName; a template keeps its entry in the
// parser's raw, only with the text released. Once the content is handed out, all of this is read
// and changed under the content's mutex.
struct Content::Unparsed {
    Parser parser;  // its raw templates hold the texts of those not parsed yet
    struct Scene {
        std::string file;
        std::string name;
        std::string text;
    };
    std::map<int, Scene> scenes;             // not parsed yet
    std::map<std::string, int> sceneByName;  // every scene
    std::vector<std::string> broken;         // a fault found late: every later ask is refused with it

    void Refuse() const {
        if (!broken.empty()) throw ContentError(broken);
    }
    // Moves the parser's faults into broken and throws them. From then on Refuse throws the same
    // list, so no later ask can get a spec that was parsed with faults.
    void ThrowIfErrors() {
        if (parser.errors.empty()) return;
        broken = std::move(parser.errors);
        parser.errors.clear();
        throw ContentError(broken);
    }
};

Content::Content() = default;
Content::~Content() = default;

// Fills a Content. Make parses all documents in one go, while MakeUnparsed stores the texts, which
// ParseScene and ParseTemplate work off one at a time.
struct ContentAccess {
    using Docs = std::vector<std::pair<std::string, json>>;

    // The root checks of a template file; true when its name is taken.
    static bool TemplateHeader(Parser& parser, const std::string& file, const json& doc, std::string& name) {
        if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) {
            parser.Error(file, "(root)", "a template needs a \"name\"");
            return false;
        }
        name = doc["name"].get<std::string>();
        // Templates share one set of names across all files and subfolders. The file that comes
        // first keeps the name, and the later one is told with the place of the first.
        if (parser.raw.count(name)) {
            parser.Error(file, "name", "template '" + name + "' is also defined in " + parser.raw[name].file);
            return false;
        }
        return true;
    }

    static bool SceneNamed(Parser& parser, const std::string& file, const json& doc) {
        if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() || !doc.contains("buildIndex") ||
            !doc["buildIndex"].is_number_integer()) {
            parser.Error(file, "(root)", "a scene needs a \"name\" and a \"buildIndex\"");
            return false;
        }
        return true;
    }

    // The build index and name of a scene file against those taken; true when both are free.
    static bool SceneIndexFree(Parser& parser, const std::string& file, int buildIndex, const std::string& name,
                               std::map<int, std::string>& indexFiles, std::set<std::string>& names) {
        if (buildIndex < 0) {
            parser.Error(file, "buildIndex", "build index " + std::to_string(buildIndex) + " is below 0");
            return false;
        }
        if (indexFiles.count(buildIndex)) {
            parser.Error(file, "buildIndex",
                         "build index " + std::to_string(buildIndex) + " is also used by " + indexFiles[buildIndex]);
            return false;
        }
        // insert tests the name and takes it in one step. The index is recorded only after both
        // tests have passed, so a refused scene does not block an index for a later file.
        if (!names.insert(name).second) {
            parser.Error(file, "name", "scene name '" + name + "' is used twice");
            return false;
        }
        indexFiles[buildIndex] = file;
        return true;
    }

    // Copies the root keys beyond the three built-in ones into the scene's sections, once the
    // check registered for each has accepted the value. A check refuses by throwing, and its
    // message becomes the text of the fault. A key without a check is unknown, so checks must be
    // registered before the load or, for a scene parsed on demand, before it is first asked for.
    static void SceneSectionsOf(Parser& parser, const std::string& file, const json& doc, SceneSpec& scene) {
        for (auto& [k, v] : doc.items()) {
            if (k == "name" || k == "buildIndex" || k == "objects") continue;
            const SceneSections::Check* check = SceneSections::Find(k);
            if (!check) {
                parser.Error(file, k, "unknown key '" + k + "'");
                continue;
            }
            try {
                (*check)(v);
                scene.sections[k] = v;
            } catch (const std::exception& e) {
                parser.Error(file, k, e.what());
            }
        }
    }

    static bool SceneObjects(Parser& parser, const std::string& file, const json& doc, SceneSpec& scene) {
        // Both sides of the choice below are const json objects that live on, so it binds a
        // reference and does not copy the list. A scene without objects is allowed and simply
        // stays empty.
        static const json kNoObjects = json::array();
        const json& objects = doc.contains("objects") ? doc["objects"] : kNoObjects;
        if (!objects.is_array()) {
            parser.Error(file, "objects", "expected a list");
            return false;
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            scene.objects.push_back({});
            parser.ParseNode(objects[i], file, "objects[" + std::to_string(i) + "]", scene.objects.back(), 0, true);
        }
        return true;
    }

    // Parses all documents and hands out the content only when no fault was found. errors brings
    // in the faults from reading the files, so they are thrown together with those from parsing.
    // The template documents must stay where they are during the call, because the parser keeps
    // pointers to them.
    static std::shared_ptr<Content> Make(const std::string& dir, const Docs& templateDocs, const Docs& sceneDocs,
                                         std::vector<std::string> errors, bool validate) {
        auto content = std::shared_ptr<Content>(new Content());
        content->dir_ = dir;
        Parser parser;
        parser.errors = std::move(errors);
        parser.templates = &content->templates_;
        for (auto& [file, doc] : templateDocs) {
            std::string name;
            if (TemplateHeader(parser, file, doc, name)) parser.raw[name] = {file, &doc, {}};
        }
        // All names are collected before the first template is expanded, so one may use another
        // from a later file. A template already expanded on the way is returned at once.
        for (auto& [name, r] : parser.raw) parser.Template(name, r.file, "(root)");
        std::set<std::string> sceneNames;
        std::map<int, std::string> indexFiles;
        for (auto& [file, doc] : sceneDocs) {
            if (!SceneNamed(parser, file, doc)) continue;
            auto scene = std::make_unique<SceneSpec>();
            SceneSectionsOf(parser, file, doc, *scene);
            scene->name = doc["name"].get<std::string>();
            scene->buildIndex = doc["buildIndex"].get<int>();
            scene->file = file;
            if (!SceneIndexFree(parser, file, scene->buildIndex, scene->name, indexFiles, sceneNames)) continue;
            if (!SceneObjects(parser, file, doc, *scene)) continue;
            content->scenes_[scene->buildIndex] = std::move(scene);
        }
        // Must come before the validation, which builds objects from the specs and needs them
        // complete.
        if (!parser.errors.empty()) throw ContentError(parser.errors);
        if (validate) {
            auto problems = content->Validate();
            if (!problems.empty()) throw ContentError(problems);
        }
        return content;
    }

    // The root keys of a file read at load; false (the fault told) when the text broke off first.
    static bool Header(std::vector<std::string>& errors, const TextFile& f, std::vector<std::string> keys,
                       json& header) {
        HeaderScan scan(std::move(keys));
        json::sax_parse(f.text, &scan);
        // Only broken JSON sets error. A scan that ended on purpose, or a text that lacks a key,
        // passes with the header as far as it got, and the checks of the caller decide.
        if (!scan.error.empty()) {
            errors.push_back(f.path.string() + ": bad JSON: " + scan.error);
            return false;
        }
        header = std::move(scan.header);
        return true;
    }

    // Only the names and build indices now; each file is parsed when first asked for.
    static std::shared_ptr<Content> MakeUnparsed(const std::string& dir, std::vector<TextFile> templateTexts,
                                                 std::vector<TextFile> sceneTexts, std::vector<std::string> errors) {
        auto content = std::shared_ptr<Content>(new Content());
        content->dir_ = dir;
        content->unparsed_ = std::make_unique<Content::Unparsed>();
        Content::Unparsed& u = *content->unparsed_;
        Parser& parser = u.parser;
        parser.templates = &content->templates_;
        for (TextFile& f : templateTexts) {
            json header;
            std::string name;
            if (Header(errors, f, {"name"}, header) && TemplateHeader(parser, f.file, header, name))
                parser.raw[name] = {f.file, nullptr, std::move(f.text)};
        }
        std::set<std::string> sceneNames;
        std::map<int, std::string> indexFiles;
        for (TextFile& f : sceneTexts) {
            json header;
            if (!Header(errors, f, {"name", "buildIndex"}, header) || !SceneNamed(parser, f.file, header)) continue;
            const std::string name = header["name"].get<std::string>();
            const int buildIndex = header["buildIndex"].get<int>();
            if (!SceneIndexFree(parser, f.file, buildIndex, name, indexFiles, sceneNames)) continue;
            u.sceneByName[name] = buildIndex;
            u.scenes[buildIndex] = {f.file, name, std::move(f.text)};
        }
        // Faults in names and indices stop the load here. Faults deeper in a file come up only
        // when that file is first parsed.
        errors.insert(errors.end(), parser.errors.begin(), parser.errors.end());
        if (!errors.empty()) throw ContentError(errors);
        return content;
    }

    // Parses a scene read at load; the caller holds the content's lock.
    static const SceneSpec* ParseScene(const Content& content, int buildIndex) {
        Content::Unparsed& u = *content.unparsed_;
        auto it = u.scenes.find(buildIndex);
        if (it == u.scenes.end()) return nullptr;
        u.Refuse();
        auto scene = std::make_unique<SceneSpec>();
        scene->name = it->second.name;
        scene->buildIndex = buildIndex;
        scene->file = it->second.file;
        json doc;
        if (u.parser.ParseText(it->second.text, scene->file, doc)) {
            SceneSectionsOf(u.parser, scene->file, doc, *scene);
            SceneObjects(u.parser, scene->file, doc, *scene);
        }
        // The scene leaves the waiting list and enters scenes_ even when it has faults, so
        // HasScene and BuildIndices go on counting it. Nobody gets to use it: the throw below ends
        // this ask, and FindScene refuses the later ones.
        u.scenes.erase(it);
        const SceneSpec* out = scene.get();
        content.scenes_[buildIndex] = std::move(scene);
        u.ThrowIfErrors();
        return out;
    }

    // The caller holds the content's lock. Null is for a name that no file defines. One ask can
    // expand several templates, since those nested in this one come along, and a fault in one of
    // them refuses the ask.
    static const ObjectSpec* ParseTemplate(const Content& content, const std::string& name) {
        Content::Unparsed& u = *content.unparsed_;
        auto r = u.parser.raw.find(name);
        if (r == u.parser.raw.end()) return nullptr;
        u.Refuse();
        const ObjectSpec* spec = u.parser.Template(name, r->second.file, "(root)");
        u.ThrowIfErrors();
        return spec;
    }
};

// Reads each .json file below the templates and scenes folders into memory. With validate they are
// all parsed and built once as a test; without it only names and build indices are looked at. A
// missing folder or an unreadable file does not end the reading, so one ContentError can name all
// such faults together.
std::shared_ptr<const Content> Content::LoadDirectory(const std::string& dir, bool validate) {
    std::vector<std::string> errors;
    auto readAll = [&](const fs::path& sub, std::vector<TextFile>& out) {
        if (!fs::is_directory(sub)) {
            errors.push_back(sub.string() + ": folder is missing");
            return;
        }
        std::vector<fs::path> files;
        // With an error code a folder that cannot be listed ends the loop instead of throwing, and
        // the fault is added below beside the others.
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
                // Nothing inside that folder is looked at, so it gives one fault and not one for
                // each file in it.
                it.disable_recursion_pending();
            } else
                // A content file that is no file (a dangling link, a device) is named, not skipped.
                errors.push_back(it->path().string() + ": cannot be read (not a regular file)");
        }
        if (ec) errors.push_back(sub.string() + ": cannot be listed: " + ec.message());
        // The order of a directory listing is not fixed. Sorting makes it certain which of two
        // files with the same name or build index counts as the first.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            // The iterator built f under sub, so its name needs no look at the disk.
            TextFile t{(sub.filename() / f.lexically_relative(sub)).string(), f, {}};
            if (ReadText(f, t.text, errors)) out.push_back(std::move(t));
        }
    };
    std::vector<TextFile> templateTexts, sceneTexts;
    readAll(fs::path(dir) / "templates", templateTexts);
    readAll(fs::path(dir) / "scenes", sceneTexts);
    if (!validate) return ContentAccess::MakeUnparsed(dir, std::move(templateTexts), std::move(sceneTexts), errors);
    // A file that does not parse is left out, and its fault travels to Make in errors. For a
    // template this can bring a second fault, "unknown template", in each file that uses it.
    auto parseAll = [&](const std::vector<TextFile>& texts) {
        ContentAccess::Docs docs;
        for (const TextFile& t : texts) {
            json doc;
            if (ParseJsonText(t.path, t.text, doc, errors)) docs.emplace_back(t.file, std::move(doc));
        }
        return docs;
    };
    const ContentAccess::Docs templateDocs = parseAll(templateTexts);
    const ContentAccess::Docs sceneDocs = parseAll(sceneTexts);
    return ContentAccess::Make(dir, templateDocs, sceneDocs, std::move(errors), validate);
}

// Sends documents held in memory through the same parsing and checks as files. The first part of
// each pair stands for the file name in messages.
std::shared_ptr<const Content> Content::Builder::Build(bool validate) const {
    return ContentAccess::Make("", templates, scenes, {}, validate);
}

// Without unparsed_ the maps stay as Make left them, so they are read without a lock. Otherwise an
// ask may parse and store a template and has to hold the mutex.
const ObjectSpec* Content::FindTemplate(const std::string& name) const {
    if (!unparsed_) {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : it->second.get();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    unparsed_->Refuse();
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    return ContentAccess::ParseTemplate(*this, name);
}
const SceneSpec* Content::FindScene(int buildIndex) const {
    // Made without locking; the mutex is taken only when scenes may still be parsed. That parse
    // runs under the lock, and std::mutex cannot be locked twice by one thread, so a section check
    // must not ask this content for anything.
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    if (unparsed_) {
        lock.lock();
        unparsed_->Refuse();
    }
    auto it = scenes_.find(buildIndex);
    if (it != scenes_.end()) return it->second.get();
    return unparsed_ ? ContentAccess::ParseScene(*this, buildIndex) : nullptr;
}
const SceneSpec* Content::FindScene(const std::string& name) const {
    if (unparsed_) {
        int buildIndex = -1;
        {
            // The lock ends with this block, before the call of FindScene below takes the same
            // mutex again.
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = unparsed_->sceneByName.find(name);
            if (it == unparsed_->sceneByName.end()) return nullptr;
            buildIndex = it->second;
        }
        return FindScene(buildIndex);
    }
    for (auto& [i, s] : scenes_)
        if (s->name == name) return s.get();
    return nullptr;
}
// Looks into both maps, because a scene changes from one to the other when it is parsed. It parses
// nothing and does not call Refuse, so it answers even after a fault was found.
bool Content::HasScene(int buildIndex) const {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    if (unparsed_) lock.lock();
    return scenes_.count(buildIndex) || (unparsed_ && unparsed_->scenes.count(buildIndex));
}
std::vector<int> Content::BuildIndices() const {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    if (unparsed_) lock.lock();
    // The set joins parsed and waiting scenes and gives the indices in ascending order.
    std::set<int> out;
    for (auto& [i, s] : scenes_) out.insert(i);
    if (unparsed_)
        for (auto& [i, s] : unparsed_->scenes) out.insert(i);
    return {out.begin(), out.end()};
}
std::vector<std::string> Content::TemplateNames() const {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    if (unparsed_) lock.lock();
    std::vector<std::string> out;
    // raw keeps an entry for each template, parsed or not, while templates_ holds only those asked
    // for so far.
    if (unparsed_)
        for (auto& [n, r] : unparsed_->parser.raw) out.push_back(n);
    else
        for (auto& [n, s] : templates_) out.push_back(n);
    return out;
}
// Walks copies of the names and indices, since each ask takes the lock itself and changes the maps
// behind them. The first file with a fault throws and ends the run.
void Content::ParseAll() const {
    if (!unparsed_) return;
    for (const std::string& name : TemplateNames()) FindTemplate(name);
    for (int index : BuildIndices()) FindScene(index);
}

// ---------------------------------------------------------------- building

namespace {

// Carries one build from start to end: the deferred steps, the root that paths start from and the
// field being applied. Create, ApplyFields, RunPending and SetActiveFlags have to run in this
// order, because a path in a field may point at any object of the tree, and so all objects must
// exist before the first field is read.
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
    // The place is spelled out now, because place_ has moved on to other fields by the time the
    // step runs.
    void Defer(std::function<void()> step) override { pending_.push_back({std::move(step), Where()}); }
    // Within a template a path starts at scopeRoot_, and "." or no path at all means that root
    // itself. Without a scope root the first part must name a root object. Finding nothing throws
    // a FieldError, so the caller never gets null.
    GameObject* ResolvePath(const std::string& path) override {
        GameObject* g = nullptr;
        if (scopeRoot_) {
            g = (path.empty() || path == ".") ? scopeRoot_ : scopeRoot_->Find(path);
        } else {
            // For "Level/Door/Handle" the first part is "Level", and Find gets "Door/Handle".
            // Roots may share a name: when one does not have the rest of the path, the next of
            // that name is tried.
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

    // With a list the build goes on and collects faults, as Validate needs it. Without one the
    // first fault leaves the build as a ContentError.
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
        // Filled from the top down, each parent before its children. BuildScene passes the list on
        // to the creation hooks in this order.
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

    // Gives the components of g and of the objects below it their values. ancestors holds the way
    // from the root of the build down to g: each call adds its own object and takes it off again
    // at the end, which is what lets a scope depth be turned into an object.
    void ApplyFields(const ObjectSpec& spec, GameObject* g, std::vector<GameObject*>& ancestors) {
        ancestors.push_back(g);
        size_t ci = 0;
        for (auto& cs : spec.components) {
            // Components are paired with their specs by position, relying on Create having added
            // them in the same order. A component added in between would shift the pairs after it.
            Component* comp = ci < g->components().size() ? g->components()[ci].get() : nullptr;
            ++ci;
            if (!comp) continue;
            const ComponentType* type = ComponentRegistry::Instance().Find(cs.type);
            for (auto& set : cs.fieldSets) {
                // With ancestors {Root, Arm, Hand} and a scope depth of 1, the index is 3 - 1 - 1
                // = 1, which is Arm. A depth that would climb past the top stops at the root of
                // the build, and a negative one clears the scope so that paths start at the
                // scene's roots.
                if (set.scopeDepth < 0 || set.scopeDepth >= static_cast<int>(ancestors.size()))
                    scopeRoot_ = set.scopeDepth < 0 ? nullptr : ancestors.front();
                else
                    scopeRoot_ = ancestors[ancestors.size() - 1 - static_cast<size_t>(set.scopeDepth)];
                for (auto& [key, value] : set.fields().items()) {
                    // Holds only pointers, which are good just while this field is being applied.
                    place_ = {&spec, &set.where, &cs.type, &key};
                    const ComponentType::FieldApply* apply = type->FindField(key);
                    if (!apply) {
                        Report(Where(), "unknown field");
                        continue;
                    }
                    try {
                        (*apply)(*comp, value, *this);
                    } catch (const FieldError& e) {
                        Report(Where(), e.what());
                    }
                }
            }
        }
        // Children are paired by position too, in the order Create made them.
        for (size_t i = 0; i < spec.children.size() && i < g->childCount(); ++i)
            ApplyFields(spec.children[i], g->GetChild(i), ancestors);
        ancestors.pop_back();
    }

    // Works from the leaves up, so a child is switched off before its parent. An object whose spec
    // is active is left as it was created.
    void SetActiveFlags(const ObjectSpec& spec, GameObject* g) {
        for (size_t i = 0; i < spec.children.size() && i < g->childCount(); ++i)
            SetActiveFlags(spec.children[i], g->GetChild(i));
        if (!spec.active) g->SetActive(false);
    }

    // Runs the steps in the order they were deferred, and a failing one is told under the place of
    // its own field. A step must not call Defer, because that would grow the list while it is
    // being walked.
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

    // Filled by BuildScene only. In BuildTree it stays empty, where the values of templates have a
    // scope root of their own.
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

// Builds one spec below parent, or as a root object when parent is null. The new objects are
// appended to created, and their creation hooks are left to the caller. When a field fault throws,
// created already names the objects made, so the caller can still reach them.
GameObject* World::BuildTree(const ObjectSpec& spec, GameObject* parent, bool asClone,
                             std::vector<GameObject*>& created, std::vector<std::string>* errors) {
    ++buildDepth_;
    BuildContext ctx(*this, errors);
    // Only the root gets the suffix: a template "Crate" becomes "Crate(Clone)". Its children keep
    // their names, because paths find them by name.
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
    // All trees are created before the first field is applied, so a path in the first object can
    // lead to the last one.
    for (auto& o : scene.objects) roots.push_back(ctx.Create(o, nullptr, o.name, created));
    // Scene paths also reach objects that survived the load (a persistent manager, say).
    for (GameObject* r : RootObjects()) ctx.sceneRoots_.push_back(r);
    try {
        for (size_t i = 0; i < roots.size(); ++i) {
            std::vector<GameObject*> ancestors;
            ctx.ApplyFields(scene.objects[i], roots[i], ancestors);
        }
        // One run for the whole scene, after the fields of all roots and before the inactive
        // objects are switched off.
        ctx.RunPending();
        for (size_t i = 0; i < roots.size(); ++i) ctx.SetActiveFlags(scene.objects[i], roots[i]);
    } catch (...) {
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    // Within an outer build the depth is still above 0 here, so the hooks of these objects are not
    // run by this call.
    if (buildDepth_ == 0) RunCreationHooks(created);
}

// Builds each scene and template once as a test, with hooks off, and returns the faults instead of
// throwing them. When parsing already fails, only the faults of the parse come back, since there
// are no complete specs to build.
std::vector<std::string> Content::Validate() const {
    try {
        ParseAll();
    } catch (const ContentError& e) {
        return e.errors();
    }
    std::vector<std::string> errors;
    // A non-owning alias: the scratch world only reads this content while it lives.
    std::shared_ptr<const Content> self(std::shared_ptr<const Content>{}, this);
    // ParseAll has filled both maps, so they can be walked directly. No lock is held meanwhile: a
    // build asks FindTemplate for the prefabs in its fields, and that takes the mutex itself when
    // the content is parsed on demand.
    for (auto& [index, scene] : scenes_) {
        WorldOptions opts;
        opts.content = self;
        opts.runHooks = false;
        // Each scene gets a world of its own. Paths search all root objects of a world, so the
        // objects of one scene could otherwise hide a wrong path in the next.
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
        // An empty world shows whether a template can be built on its own, without objects from a
        // scene.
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
// Takes "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers; alpha is 1 when it is left out.
// Each hex pair is divided by 255, so "#FF8000" gives 1, about 0.502, 0 and 1. Numbers in a list
// are used as they stand, without scaling.
void Read(const json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
            // An exception from stoi ends in the empty handler and goes on to the FieldError
            // below, so the build can tell it with the place of the field.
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
// Null empties the prefab, which lets an instance drop one that its template had set. On content
// parsed on demand, a name read here is what makes that template get parsed.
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
    // The path is resolved at once, but the reference is set only by RunPending, so out must keep
    // its address until then. When a template and its instance both give a path, both steps run
    // and the instance's stays, as it was deferred later.
    Ref<GameObject>* slot = &out;
    ctx.Defer([slot, g] { *slot = g; });
}
// Only "method" is required. The component falls back to "GameObject" and the target to ".", which
// inside a template means the template's root. Method, component and argument are stored at once,
// while the target waits for the deferred check.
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
    // The step runs after this function has returned, so it holds its own copies of the texts. It
    // sets the target only when the call can be made: on GameObject just SetActive is allowed;
    // otherwise the component type must be registered, offer the method and be present on the
    // object.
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
