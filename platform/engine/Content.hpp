#pragma once
// Content: object templates and scenes as data. Files under content/ are JSON object trees;
// the loader expands template instances, checks every component, field and reference, and
// refuses the whole set when any file is broken.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

struct ComponentSpec {
    std::string type;
    bool enabled = true;
    // Field values, each set with the scope its references resolve in: -1 means paths from the
    // scene's roots, N >= 0 means paths from the ancestor N levels up (the template's root).
    // The values are shared, not copied, by every instance of the template that wrote them:
    // copying them for each instance was a quarter of a start.
    struct FieldSet {
        FieldSet(nlohmann::json values, int scope, std::string at)
            : shared(std::make_shared<const nlohmann::json>(std::move(values))), scopeDepth(scope), where(std::move(at)) {}
        const nlohmann::json& fields() const { return *shared; }
        // Changes one value of this set alone (the instances that share it keep theirs).
        void Set(const std::string& key, nlohmann::json value) {
            auto copy = std::make_shared<nlohmann::json>(*shared);
            (*copy)[key] = std::move(value);
            shared = std::move(copy);
        }
        std::shared_ptr<const nlohmann::json> shared;
        int scopeDepth = -1;
        std::string where;  // "file: JSON path" of the component entry that wrote them
    };
    std::vector<FieldSet> fieldSets;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position{};
    Vector3 rotation{};  // Euler angles in degrees
    Vector3 scale{1, 1, 1};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    std::string file;        // where it was written, for error messages
    std::string sourcePath;  // JSON path inside that file
};

struct SceneSpec {
    std::string name;
    int buildIndex = -1;
    std::string file;
    std::vector<ObjectSpec> objects;
    // Root keys besides the object tree that the game registered (SceneSections), as written.
    std::map<std::string, nlohmann::json> sections;
};

// Extra root keys a scene file may carry for the game (a stage's balance band, say). Each key
// is registered once with a check that throws a std::exception naming the fault; the loader
// refuses the scene file with that message, and any key nobody registered is refused too.
class SceneSections {
public:
    using Check = std::function<void(const nlohmann::json&)>;
    static bool Register(const std::string& key, Check check);
    // The check of a registered key, or nullptr.
    static const Check* Find(const std::string& key);
    // Every registered key, in key order.
    static std::vector<std::string> Keys();
};

// A reference to an object template, as a component field holds it.
class Prefab {
public:
    Prefab() = default;
    Prefab(const ObjectSpec* spec) : spec_(spec) {}
    const ObjectSpec* spec() const { return spec_; }
    const std::string& name() const;
    explicit operator bool() const { return spec_ != nullptr; }
    bool operator==(const Prefab& o) const { return spec_ == o.spec_; }

private:
    const ObjectSpec* spec_ = nullptr;
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> errors);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
};

class Content {
public:
    // Loads every template (content/templates/*.json) and scene (content/scenes/*.json) under
    // dir and, with validate, parses and builds each of them once (Validate); throws ContentError
    // listing every problem found. Without validate only the names and build indices are read
    // at once, and a file is parsed whole when its scene or template is first asked for: a fault
    // found then throws ContentError naming the file and the JSON path.
    static std::shared_ptr<const Content> LoadDirectory(const std::string& dir, bool validate = true);
    ~Content();

    // For tests: content from in-memory JSON documents, keyed by a file name for messages.
    struct Builder {
        std::vector<std::pair<std::string, nlohmann::json>> templates;
        std::vector<std::pair<std::string, nlohmann::json>> scenes;
        Builder& Template(const std::string& file, nlohmann::json j) {
            templates.emplace_back(file, std::move(j));
            return *this;
        }
        Builder& Scene(const std::string& file, nlohmann::json j) {
            scenes.emplace_back(file, std::move(j));
            return *this;
        }
        std::shared_ptr<const Content> Build(bool validate = true) const;
    };

    const ObjectSpec* FindTemplate(const std::string& name) const;
    const SceneSpec* FindScene(int buildIndex) const;
    const SceneSpec* FindScene(const std::string& name) const;
    // Whether a scene has that build index, without parsing it.
    bool HasScene(int buildIndex) const;
    std::vector<int> BuildIndices() const;
    std::vector<std::string> TemplateNames() const;
    const std::string& directory() const { return dir_; }

    // Builds every scene and template in a scratch world without running any hook; returns the
    // problems found (empty when everything resolves).
    std::vector<std::string> Validate() const;

private:
    friend struct ContentAccess;
    Content();
    // Parses every file not parsed yet (a content loaded without validate).
    void ParseAll() const;
    std::string dir_;
    // The files read but not parsed yet, and what parses them; null once everything is parsed
    // at load. Guarded by mutex_, since worlds on other threads share one content.
    struct Unparsed;
    std::unique_ptr<Unparsed> unparsed_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::unique_ptr<ObjectSpec>> templates_;
    mutable std::map<int, std::unique_ptr<SceneSpec>> scenes_;
};
