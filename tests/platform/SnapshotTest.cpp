// The world as JSON text for --print-state and --layout: a text that is not UTF-8 does not
// end the program.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/Snapshot.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

TEST(SnapshotText, ATextThatIsNotUtf8IsWrittenAsAReplacementCharacter) {
    WorldOptions o;
    o.content = Content::Builder()
                    .Scene("A.json", {{"name", "A"}, {"buildIndex", 0}, {"objects", nlohmann::json::array()}})
                    .Build();
    World world(o);
    world.LoadSceneNow(0);
    GameObject* label = world.CreateObject("Label");
    label->AddComponent<Text>()->text = "Zo\xeb";  // a Latin-1 byte, not UTF-8
    const nlohmann::json snapshot = WorldSnapshot(world);
    EXPECT_THROW((void)snapshot.dump(2), nlohmann::json::type_error);  // what used to end the game
    std::string text;
    ASSERT_NO_THROW(text = JsonTextForOutput(snapshot, 2));
    EXPECT_NE(text.find("Zo\xef\xbf\xbd"), std::string::npos) << text;
    nlohmann::json back;
    EXPECT_NO_THROW(back = nlohmann::json::parse(text));
    EXPECT_TRUE(back.contains("objects"));
}
