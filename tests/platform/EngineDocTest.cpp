// docs/engine.md gives every key a content file may hold its row in one table. These hold the
// page and the loader together: a key the loader learns to read fails here until the page has
// its line, and a row whose key nothing reads any more fails too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"

namespace {

std::filesystem::path SourceRoot() { return std::filesystem::path(BuiltInContentDir()).parent_path(); }

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(SourceRoot() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

// The loader's messages are sentences, so every text of one word in Content.cpp that starts in
// lower case is a key it reads (or the name of a content folder): "template", "buildIndex", ...
std::set<std::string> KeysTheLoaderReads() {
    return Matches(ReadSourceFile("platform/engine/Content.cpp"), std::regex(R"re("([a-z][A-Za-z0-9_]*)")re"));
}

// The rows of the page's key table: lines that open with "| `key` |".
std::set<std::string> KeysThePageLists() {
    return Matches(ReadSourceFile("docs/engine.md"), std::regex(R"re((?:^|\n)\| `([^`]+)` \|)re"));
}

}  // namespace

TEST(EngineDoc, GivesEveryKeyTheContentLoaderReadsItsLine) {
    const std::set<std::string> read = KeysTheLoaderReads();
    // The scan must find the keys everyone knows, or it would pass by finding nothing.
    for (const char* known : {"name", "template", "components", "overrides", "path", "fields", "buildIndex"})
        ASSERT_TRUE(read.count(known)) << "the scan of platform/engine/Content.cpp no longer finds \"" << known
                                       << "\"";
    const std::set<std::string> listed = KeysThePageLists();
    ASSERT_FALSE(listed.empty()) << "docs/engine.md has no key table (rows \"| `key` | where | what |\")";
    for (const std::string& key : read)
        EXPECT_TRUE(listed.count(key)) << "platform/engine/Content.cpp reads the key \"" << key
                                       << "\": give it its row in the key table of docs/engine.md";
}

TEST(EngineDoc, GivesEveryRegisteredSceneSectionItsLine) {
    const std::vector<std::string> sections = SceneSections::Keys();
    ASSERT_FALSE(sections.empty()) << "the game registers at least the stages' balance section";
    const std::set<std::string> listed = KeysThePageLists();
    for (const std::string& key : sections)
        EXPECT_TRUE(listed.count(key)) << "scene files may carry the section \"" << key
                                       << "\": give it its row in the key table of docs/engine.md";
}

TEST(EngineDoc, ListsNoKeyThatNothingReads) {
    std::set<std::string> known = KeysTheLoaderReads();
    for (const std::string& key : SceneSections::Keys()) known.insert(key);
    for (const std::string& key : KeysThePageLists())
        EXPECT_TRUE(known.count(key)) << "docs/engine.md lists the key \"" << key
                                      << "\", which neither the loader nor a registered scene section reads";
}
