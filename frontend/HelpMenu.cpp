/*
 * Runs tabs that toggle lists, and fills a label with downloaded text. A press reaches
 * ChangeCategoryAt as a path, is resolved to an object and goes on to SwitchCategory, which clicks
 * the pressed tab and then the one that was open. A tab has no open flag: the colour of its image
 * is its state, so activeButton must stay in step with the colours. The notes download runs as a
 * routine beside this and switches the fitters of its tab's list off and on.
 */
#include "frontend/HelpMenu.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/HttpGet.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(CategoryButton) {
    t.Field("achievementList", &CategoryButton::achievementList)
        .Doc("The list this tab shows and hides.")
        .Field("visible", &CategoryButton::visible)
        .Doc("The tab's colour while its list is shown.")
        .Field("hidden", &CategoryButton::hidden)
        .Doc("The tab's colour while its list is hidden.")
        .Method("Click", &CategoryButton::Click);
}
REGISTER_COMPONENT(HelpMenu) {
    // Bound in the scene with the pressed tab's path.
    t.Field("scrollRect", &HelpMenu::scrollRect)
        .Doc("The scroll view that shows the chosen category's list.")
        .Method("ChangeCategory", &HelpMenu::ChangeCategoryAt);
}
REGISTER_COMPONENT(PatchNotesButton) {
    t.Field("notesText", &PatchNotesButton::notesText)
        .Doc("The label the downloaded developer notes are shown in.")
        .Method("StartCorout", &PatchNotesButton::StartCorout);
}

void CategoryButton::Awake() { buttonImage = gameObject()->GetComponent<Image>(); }

void CategoryButton::Click() {
    Image* image = buttonImage.get();
    if (!image) return;
    // Any colour other than exactly visible counts as closed, so the first click on a tab in some
    // third colour opens it. visible and hidden must differ, or an open tab could not be told from
    // a closed one.
    const bool open = !(image->color == visible);
    image->color = open ? visible : hidden;
    if (GameObject* list = achievementList.get()) list->SetActive(open);
}

void SwitchCategory(Ref<CategoryButton>& active, ScrollRect* view, GameObject* pressedObject) {
    CategoryButton* pressed = pressedObject ? pressedObject->GetComponent<CategoryButton>() : nullptr;
    if (!pressed) return;
    if (view)
        if (GameObject* list = pressed->achievementList.get()) view->content = list->GetComponent<RectTransform>();
    pressed->Click();
    // Clicked before active is replaced: going from tab A to tab B, B opens, then A closes. With
    // no earlier tab, the first click is the whole change.
    if (CategoryButton* open = active.get()) open->Click();
    active = pressed;
}

void HideCategoryLists(GameObject* root) {
    for (GameObject* list : root->world().FindGameObjectsWithTag("AchievementList"))
        for (GameObject* up = list; up; up = up->parent())
            if (up == root) {
                list->SetActive(false);
                break;
            }
}

void HelpMenu::Start() {
    if (GameObject* dev = world().Find("DevNoteButton")) activeButton = dev->GetComponent<CategoryButton>();
    // Hiding comes before the click: the other way round, the list just opened would be hidden
    // while its tab kept the open colour.
    HideCategoryLists(gameObject());
    if (CategoryButton* b = activeButton.get()) b->Click();
}

void HelpMenu::ChangeCategory(GameObject* button) { SwitchCategory(activeButton, scrollRect.get(), button); }

void HelpMenu::ChangeCategoryAt(const std::string& path) { ChangeCategory(world().Find(path)); }

void PatchNotesButton::StartCorout() { StartRoutine(DownloadLatestPatchNotes()); }

Routine PatchNotesButton::DownloadLatestPatchNotes() {
    // The list re-measures around the new text once both fitters are on again.
    GameObject* list = nullptr;
    if (CategoryButton* tab = gameObject()->GetComponent<CategoryButton>()) list = tab->achievementList.get();
    Ref<ContentSizeFitter> own, inner;
    if (list) {
        own = list->GetComponent<ContentSizeFitter>();
        inner = list->GetComponentInChildren<ContentSizeFitter>(true);
        if (own) own->SetEnabled(false);
        if (inner) inner->SetEnabled(false);
    }
    Services& services = world().services();
    auto request = std::make_unique<HttpGet>();
    request->Start(services.settings.changelogUrl,
                   HttpTimeouts{services.settings.httpConnectTimeoutSeconds, services.settings.httpTotalTimeoutSeconds});
    // The routine owns request across the wait, so the raw pointer captured by the condition stays
    // valid until the download is done.
    HttpGet* r = request.get();
    co_await WaitUntil([r] { return r->isDone(); });
    if (Text* notes = notesText.get()) {
        // Shown as it is written: no markup of the file's can change the screen.
        notes->richText = false;
        if (request->failed()) {
            notes->text = "unavailable";
            services.Log("The changelog could not be fetched: " + request->error());
        } else {
            notes->text = request->text();
        }
    }
    co_await Wait(0.2);
    // Reached after a failed download too, so the fitters do not stay off. The Refs are tested
    // again because the list may have gone during the waits.
    if (ContentSizeFitter* f = own.get()) f->SetEnabled(true);
    if (ContentSizeFitter* f = inner.get()) f->SetEnabled(true);
}
