// The tests mirror the source folders: every folder under tests/ is named after a folder of the
// tree (tests/battle for battle/, tests/ui for platform/ui, tests/arena for modes/arena), and a
// suite named after a source file (EnemyHealthTest for EnemyHealth.cpp) sits in the test folder
// of that file's folder, so a reader finds a file's tests by its folder and a file that moves
// takes its tests along.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/BuildInfo.hpp"

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(BuiltInContentDir()).parent_path(); }

// Test folders that mirror no source folder, each with its reason.
const std::map<std::string, std::string> kNotMirrored = {
    {"support", "the fixtures and helpers the suites share"},
    {"scripts", "the players' walks, replayed by suites of other folders"},
    {"window", "the program's window under a display: platform/sdl drawn through the app"},
};

// Suites named like a source file of another folder, each with its reason; a line goes when its
// file moves or is renamed (the test names a line no longer needed).
const std::map<std::string, std::string> kNamedElsewhere = {
    {"party/SpellBookTest.cpp", "the spell page (party/SpellPointsManager), not the book's texts in battle/"},
    {"core/SceneLoadingTest.cpp", "flow/SceneLoading: moves with the tests of the game controller's flows"},
};

// Folders of the tree that hold no game code.
bool OutsideTheCode(const std::string& top) {
    return top.empty() || top[0] == '.' || top == "tests" || top == "build" || top == "docs" || top == "tools";
}

// Every source folder of the tree, as a path from the root ("battle", "platform/ui", ...), and
// the folders that hold each source file's name (without its extension).
struct Tree {
    std::set<std::string> folders;
    std::map<std::string, std::set<std::string>> foldersOfFile;
};

Tree ReadTree(const fs::path& root) {
    Tree tree;
    for (const auto& top : fs::directory_iterator(root)) {
        if (!top.is_directory() || OutsideTheCode(top.path().filename().string())) continue;
        tree.folders.insert(top.path().filename().string());
        for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), root);
            if (it->is_directory()) {
                tree.folders.insert(rel.generic_string());
            } else if (const std::string ext = it->path().extension().string(); ext == ".cpp" || ext == ".hpp") {
                tree.foldersOfFile[it->path().stem().string()].insert(rel.parent_path().generic_string());
            }
        }
    }
    return tree;
}

// Whether a test folder's path (from tests/) names a source folder: the source folder's path
// is it, or ends with it.
bool Names(const std::string& testFolder, const std::string& sourceFolder) {
    return sourceFolder == testFolder ||
           (sourceFolder.size() > testFolder.size() &&
            sourceFolder.compare(sourceFolder.size() - testFolder.size(), testFolder.size(), testFolder) == 0 &&
            sourceFolder[sourceFolder.size() - testFolder.size() - 1] == '/');
}

bool NamesAny(const std::string& testFolder, const std::set<std::string>& sourceFolders) {
    for (const std::string& folder : sourceFolders)
        if (Names(testFolder, folder)) return true;
    return false;
}

// Whether a test folder holds the tests of a source folder: it names that folder or one that
// holds it (tests/platform for platform/engine).
bool Covers(const std::string& testFolder, const std::string& sourceFolder) {
    for (size_t end = sourceFolder.size(); end != std::string::npos && end > 0; end = sourceFolder.rfind('/', end - 1))
        if (Names(testFolder, sourceFolder.substr(0, end))) return true;
    return false;
}

bool CoversAny(const std::string& testFolder, const std::set<std::string>& sourceFolders) {
    for (const std::string& folder : sourceFolders)
        if (Covers(testFolder, folder)) return true;
    return false;
}

bool Exempt(const std::string& testFolder) {
    return kNotMirrored.count(testFolder.substr(0, testFolder.find('/'))) > 0;
}

}  // namespace

TEST(TestFolders, EveryTestFolderNamesASourceFolder) {
    const fs::path tests = SourceRoot() / "tests";
    const Tree tree = ReadTree(SourceRoot());
    ASSERT_TRUE(tree.folders.count("battle") && tree.folders.count("platform/ui")) << "no source tree at " << SourceRoot();
    for (auto it = fs::recursive_directory_iterator(tests); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory()) continue;
        const std::string folder = fs::relative(it->path(), tests).generic_string();
        if (Exempt(folder)) continue;
        EXPECT_TRUE(NamesAny(folder, tree.folders)) << "tests/" << folder << "/ names no source folder";
    }
    for (const auto& [folder, reason] : kNotMirrored)
        EXPECT_TRUE(fs::is_directory(tests / folder)) << "tests/" << folder << "/ is listed (" << reason << ") but gone";
}

TEST(TestFolders, ASuiteNamedAfterASourceFileSitsInThatFilesTestFolder) {
    const fs::path tests = SourceRoot() / "tests";
    const Tree tree = ReadTree(SourceRoot());
    int named = 0;
    std::set<std::string> listed;
    for (auto it = fs::recursive_directory_iterator(tests); it != fs::recursive_directory_iterator(); ++it) {
        const std::string stem = it->path().stem().string();
        if (!it->is_regular_file() || it->path().extension() != ".cpp" || stem.size() <= 4 ||
            stem.compare(stem.size() - 4, 4, "Test") != 0)
            continue;
        const std::string folder = fs::relative(it->path().parent_path(), tests).generic_string();
        const std::string file = folder + "/" + it->path().filename().string();
        const auto source = tree.foldersOfFile.find(stem.substr(0, stem.size() - 4));
        const bool mirrored = source == tree.foldersOfFile.end() || CoversAny(folder, source->second);
        if (kNamedElsewhere.count(file)) {
            EXPECT_FALSE(mirrored) << "tests/" << file << " sits where its name says: take it off kNamedElsewhere";
            listed.insert(file);
            continue;
        }
        if (source == tree.foldersOfFile.end() || Exempt(folder)) continue;
        ++named;
        std::string where;
        for (const std::string& f : source->second) where += " " + f + "/";
        EXPECT_TRUE(mirrored) << "tests/" << file << " tests code in" << where;
    }
    for (const auto& [file, reason] : kNamedElsewhere)
        EXPECT_TRUE(listed.count(file)) << "tests/" << file << " is listed (" << reason << ") but gone";
    // The rule bites: most suites are named after their file.
    EXPECT_GT(named, 50);
}

TEST(TestFolders, AFolderNamesTheSourceFolderItEndsIn) {
    EXPECT_TRUE(Names("battle", "battle"));
    EXPECT_TRUE(Names("ui", "platform/ui"));
    EXPECT_TRUE(Names("battle/effects", "battle/effects"));
    EXPECT_FALSE(Names("effects", "battle/sideeffects"));
    EXPECT_FALSE(Names("heroes", "battle"));
    EXPECT_FALSE(Names("ui", "ui2"));
    EXPECT_TRUE(Covers("platform", "platform/engine"));
    EXPECT_TRUE(Covers("ui", "platform/ui"));
    EXPECT_FALSE(Covers("engine", "platform"));
    EXPECT_FALSE(Covers("heroes", "battle"));
}
