#pragma once
// A widget handler bound to a component's method: it calls the method for as long as the
// component lives and does nothing once it is gone, so a control that outlives its owner
// never reaches a destroyed one. Whatever the widget passes (a slider's value, a toggle's
// state) is ignored, and so is what the method returns.
//   button->AddListener(WhileAlive(this, &BuyItemButton::OnButtonClick));
#include <type_traits>

#include "platform/engine/GameObject.hpp"

template <class T, class C, class R>
    requires std::is_base_of_v<C, T>
auto WhileAlive(T* owner, R (C::*method)()) {
    return [self = Ref<T>(owner), method](auto&&...) {
        if (T* o = self.get()) (o->*method)();
    };
}
