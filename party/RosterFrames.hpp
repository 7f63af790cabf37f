#pragma once
// The rows of hero frames the menus build: the roster list's entries and the post-battle
// panel's frames. Each keeps ten entry fields frame1 .. frame10 and makes the missing frames
// one way: for N = 1 .. count, where hero N exists and field N holds no frame, a copy of the
// frame template becomes the last child of the row (at the row's position), fills field N and
// is handed its hero.
#include <stdexcept>
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"

namespace rosterframes {

// Entry field N (1 .. 10) of a row.
template <class Row>
Ref<GameObject>& Field(Row& row, int n, const char* what) {
    Ref<GameObject>* fields[] = {&row.frame1, &row.frame2, &row.frame3, &row.frame4, &row.frame5,
                                 &row.frame6, &row.frame7, &row.frame8, &row.frame9, &row.frame10};
    if (n < 1 || n > 10) throw std::out_of_range(std::string(what) + " " + std::to_string(n));
    return *fields[n - 1];
}

// heroAt(N) gives hero N or nullptr; bind(frame, hero) tells the new frame whose it is.
template <class Row, class HeroAt, class Bind>
void MakeMissing(Row& row, const Prefab& frame, int count, Quaternion rotation, HeroAt heroAt, Bind bind) {
    if (!frame) return;
    GameObject& parent = *row.gameObject();
    for (int n = 1; n <= count; ++n) {
        GameObject* hero = heroAt(n);
        Ref<GameObject>& field = row.frameSlot(n);
        if (!hero || field.get()) continue;
        GameObject* made = parent.world().Instantiate(frame, parent.transform.position(), rotation, &parent);
        field = made;
        bind(*made, *hero);
    }
}

}  // namespace rosterframes
