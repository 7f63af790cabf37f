// The maintainer's dungeon tool: a generation of the explore scene's dungeon written as a scene
// that the content loader takes back, alone or with the floors and tower plug-ins; and the
// generator's editor operations it stands in for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "modes/explore/GeneratorPlugins.hpp"
#include "tests/explore/DungeonFixture.hpp"

namespace {

using namespace explore_test;

// A content folder with the game's templates and the written scene alone.
std::shared_ptr<const Content> ContentWith(const std::filesystem::path& dir, const std::filesystem::path& scene) {
    // The real scenes folder is made first because this also makes dir itself, which the link
    // below needs as its parent. Linking the templates but not the scenes leaves the copied scene
    // as the only one in the folder.
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(BuiltInContentDir()) / "templates", dir / "templates");
    // copy_file throws when the target exists, as does making the link above, so dir must be a
    // folder not used before.
    std::filesystem::copy_file(scene, dir / "scenes" / "GeneratedDungeon.json");
    return Content::LoadDirectory(dir.string());
}

// Counts the node itself and then everything below it, at any depth. A node without a template
// reads as an empty name and adds nothing: a plain root over two tiles with one wall each gives 2
// for the tile's name.
int Count(const nlohmann::json& j, const std::string& templateName) {
    int n = j.value("template", "") == templateName ? 1 : 0;
    if (j.contains("children"))
        for (const auto& c : j["children"]) n += Count(c, templateName);
    return n;
}

TEST(DungeonTool, AGenerationIsWrittenAsASceneTheLoaderTakesBack) {
    const auto dir = FreshTestDir();
    dungeontool::Options o;
    o.seed = 17;
    const dungeontool::Result made = dungeontool::Generate(RealContent(), o);
    ASSERT_EQ(made.error, "");
    // A floor on the count, so that the comparisons with made.tiles below can't pass on an empty
    // dungeon.
    ASSERT_GT(made.tiles, 20);
    EXPECT_EQ(dungeontool::Write(made, (dir / "d.json").string()), "");
    const nlohmann::json& root = made.scene["objects"][0];
    EXPECT_EQ(root["name"], "Tarnwick Halls 1");
    EXPECT_EQ(Count(root, "DungeonTile"), made.tiles);
    EXPECT_EQ(Count(root, "DungeonBoss"), 1);
    // Walls come in two templates, so only their sum can be held against the tiles.
    EXPECT_GT(Count(root, "DungeonWall") + Count(root, "DungeonWallCracked"), made.tiles);
    // Loads the file from disk, not the scene in memory, so the writing and the reading are both
    // tested.
    auto content = ContentWith(dir / "content", dir / "d.json");
    const SceneSpec* scene = content->FindScene("GeneratedDungeon");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->buildIndex, 90);
    // Built again, every tile stands where the generation put it.
    WorldOptions options;
    options.content = content;
    World world(options);
    world.LoadSceneNow("GeneratedDungeon");
    EXPECT_EQ(world.FindObjectsOfType<TileScript>().size(), static_cast<size_t>(made.tiles));
    // The same seed writes the same scene.
    EXPECT_EQ(dungeontool::Generate(RealContent(), o).scene, made.scene);
}

TEST(DungeonTool, FloorsAreStackedWithHolesAndTheTowerFillsAroundThem) {
    dungeontool::Options o;
    o.seed = 4;
    o.floors = 3;
    o.tower = true;
    const dungeontool::Result made = dungeontool::Generate(RealContent(), o);
    ASSERT_EQ(made.error, "");
    const nlohmann::json& top = made.scene["objects"][0];
    EXPECT_EQ(top["children"].size() >= 2u, true);
    // Count searches the whole tree, so it doesn't matter under which floor or parent the holes
    // and fillers hang.
    EXPECT_GT(Count(top, "DungeonHoleTile"), 0);
    EXPECT_GT(Count(top, "DungeonFiller"), 0);
}

TEST(DungeonTool, TheGameProgramWritesTheSceneFile) {
    const char* bin = std::getenv("PB_GAME_BIN");
    // Without the program's path the test is reported as skipped, not failed.
    if (!bin) GTEST_SKIP() << "PB_GAME_BIN is not set";
    const auto dir = FreshTestDir();
    const std::string out = (dir / "dungeon.json").string();
    const std::string cmd = std::string(bin) + " --generate-dungeon 17 --write " + out + " > " + (dir / "log.txt").string();
    // A failed run ends the test here, before a scene that may not exist is parsed.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    const nlohmann::json scene = nlohmann::json::parse(in);
    dungeontool::Options o;
    o.seed = 17;
    // Only the seed is set on both sides, so this also holds the program's other settings to the
    // defaults of Options.
    EXPECT_EQ(scene, dungeontool::Generate(RealContent(), o).scene);
}

// Gives these tests a suite name of their own; each still starts with a new world and a disabled
// generator, so nothing is generated until the test calls for it.
struct Editor : DungeonFixture {};

TEST_F(Editor, ABlankGenerationPlacesNoTilesAndGivesTheSwitchesBack) {
    gen->GenerateBlankDungeon();
    // The parent object is made even though no tile goes under it.
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_FALSE(gen->blankDungeonGen);
    EXPECT_TRUE(gen->generateWalls);
    EXPECT_TRUE(gen->generateCorners);
    EXPECT_EQ(gen->doorSpawnChance, 60);
}

TEST_F(Editor, ImportTakesTheTilesOfTheImportObjectAndRefusesWithADungeonPresent) {
    // With no Import object the call only logs its error. It must leave no dungeon behind, or the
    // import below would be refused.
    gen->ImportDungeon();
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: Dungeon: 'Import' not found in scene."));
    GameObject* import = w->CreateObject("Import");
    // Steps of 4 are one tile each, so the three tiles stand side by side in a row at cells 0, 1
    // and 2.
    for (float x : {0.0f, 4.0f, 8.0f}) {
        GameObject* t = w->Instantiate(w->content().FindTemplate("DungeonTile"), {x, 0, 20}, Quaternion::identity(), import);
        (void)t;
    }
    gen->ImportDungeon();
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->name, "(Imported) Tarnwick Halls 1");
    EXPECT_EQ(Tiles().size(), 3u);
    EXPECT_EQ(w->Find("Import"), nullptr);
    EXPECT_TRUE(Logged(*w, "Tarnwick - Imported Dungeon saved as: (Imported) Tarnwick Halls 1"));
    // The imported dungeon now counts as the one present, so a second import is refused.
    gen->ImportDungeon();
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: There is a generated dungeon in scene, please delete."));
    gen->FinaliseDungeon();
    // Each end tile has three open sides and the middle one has two: 3 + 2 + 3 = 8.
    EXPECT_EQ(gen->allWalls.size(), 8u);
    gen->DeleteDungeon();
    // A frame passes before the parent is read again, so the deletion has taken effect by then.
    w.Frames(1);
    EXPECT_EQ(root(), nullptr);
}

TEST_F(Editor, ManualModeNeedsADungeonFirst) {
    gen->ToggleManualMode(true);
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: Cannot use manual edit mode - need to have generated a dungeon and set prefabs first!"));
    EXPECT_FALSE(gen->manualModeOn);
    Generate(1);
    gen->ToggleManualMode(true);
    EXPECT_TRUE(gen->manualModeOn);
    // The manual position starts one tile of 4 units along z from the origin.
    EXPECT_EQ(gen->manCurrentPos, (Vector3{0, 0, 4}));
}

TEST_F(Editor, ABlockedOriginStopsTheGeneration) {
    GameObject* rock = w->CreateObject("Rock");
    // A box centred on the origin, reaching 0.5 to each side and 0.2 up and down, is enough to
    // block the start.
    rock->AddComponent<BoxCollider>()->size = {1, 0.4f, 1};
    // Called without seeding, since the generation stops before any roll could matter to the
    // outcome.
    gen->GenDungeon();
    EXPECT_EQ(root(), nullptr);
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: Something is blocking the generation."));
    EXPECT_TRUE(Logged(*w, "Tarnwick - Ensure there are no objects / colliders at 0,0,0."));
}

}  // namespace
