#pragma once
// The widget a menu control works through: the one its field names or, when the field is
// empty, the widget of that kind on the control's own object (the field then keeps it).
//   void DebugButton2::Start() { ListenToControl(this, button, &DebugButton2::OnButtonClick); }
// The handler calls the method for as long as the control lives (see WhileAlive).
#include "platform/ui/Listeners.hpp"

template <class W, class T>
W* OwnControl(T* owner, Ref<W>& field) {
    if (!field) field = owner->template GetComponent<W>();
    return field.get();
}

// The widget of OwnControl, with the method added to its handlers; nullptr when there is none.
template <class W, class T, class C, class R>
W* ListenToControl(T* owner, Ref<W>& field, R (C::*method)()) {
    W* widget = OwnControl(owner, field);
    if (widget) widget->AddListener(WhileAlive(owner, method));
    return widget;
}
