/*
 * Builds a JSON picture of a world and writes JSON out as text; neither step changes the world.
 */
#include "platform/engine/Snapshot.hpp"

#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

nlohmann::json WorldSnapshot(const World& world) {
    nlohmann::json objects = nlohmann::json::array();
    for (auto& o : world.objects()) {
        // A destroyed object stays listed until the frame's destroys run, so it is passed over
        // here.
        if (o->destroyPending()) continue;
        Vector3 p = o->transform.position();
        nlohmann::json entry = {{"path", o->Path()},
                                {"tag", o->tag.str()},
                                {"active", o->activeInHierarchy()},
                                {"position", {p.x, p.y, p.z}}};
        auto texts = o->GetComponents<Text>();
        if (!texts.empty()) {
            nlohmann::json t = nlohmann::json::array();
            for (Text* text : texts) t.push_back(text->text);
            // One Text gives a plain string, several give an array: "A" alone stays "A", "A" and
            // "B" become ["A","B"].
            entry["text"] = texts.size() == 1 ? t[0] : t;
        }
        objects.push_back(std::move(entry));
    }
    return {{"scene", {{"name", world.activeSceneName()}, {"buildIndex", world.activeSceneIndex()}}},
            {"frame", world.frameCount()},
            {"objects", std::move(objects)}};
}

std::string JsonTextForOutput(const nlohmann::json& json, int indent) {
    return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
