// The child places the character menu's code counts on, in the real main menu.
#include "party/FormationSlot.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/RenameButtons.hpp"
#include "party/RosterMaintenance.hpp"
#include "party/StatsScreen.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

TEST(CharacterMenuPlaces, TheMainMenuHoldsTheMenuWhereItsCodeLooks) {
    MenuWorld m;
    m.EnterMainMenu({{"Knight", "Arn"}});
    GameObject* menu = m.w->FindWithTag("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, kMenu);
    ASSERT_NE(menu->GetComponent<Canvas>(), nullptr);
    EXPECT_FALSE(menu->GetComponent<Canvas>()->enabled()) << "closed until the player opens it";
    // The model maker at 1/1, the formation panel at 1/2/3.
    ASSERT_NE(menu->GetChild(1), nullptr);
    EXPECT_NE(menu->GetChild(1)->GetChild(1)->GetComponent<Instantiate3DModel>(), nullptr);
    GameObject* formation = menu->GetChild(1)->GetChild(2)->GetChild(3);
    ASSERT_NE(formation, nullptr);
    // Second child of the formation panel: the five-slot group the ten slots take their bag from.
    EXPECT_FALSE(formation->GetChild(1)->GetChild(0)->GetComponent<FormationSlot>()->tenMan);
    EXPECT_TRUE(formation->GetChild(2)->GetChild(0)->GetComponent<FormationSlot>()->tenMan);
    EXPECT_EQ(formation->GetChild(1)->childCount(), 5u);
    EXPECT_EQ(formation->GetChild(2)->childCount(), 10u);
    // The roster list holds its entries alone.
    GameObject* list = m.w->FindWithTag("PartyList");
    ASSERT_NE(list, nullptr);
    for (GameObject* entry : list->children()) EXPECT_EQ(entry->tag, "ListButton");
    // The rename buttons find the statistics page three levels up; the dismissal's panel is the
    // delete button's grandparent.
    for (Component* button : std::vector<Component*>{
             m.Find(MenuPath("Body/Pages/StatsPage/RenameBox/Buttons/RandomName"))->GetComponent<RandomNameButton>(),
             m.Find(MenuPath("Body/Pages/StatsPage/RenameBox/Buttons/Accept"))->GetComponent<ChooseNewNameButton>()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_NE(RenameBoxPage(*button), nullptr);
    }
    GameObject* yes = m.Find(MenuPath("Body/Pages/StatsPage/DismissConfirm/Box/Yes"));
    ASSERT_NE(yes->GetComponent<DeleteCharacter>(), nullptr);
    EXPECT_EQ(yes->parent()->parent()->name, "DismissConfirm");
    EXPECT_NE(m.w->Find("PlaceHolderPanel"), nullptr) << "the equipment frame's place";
}
