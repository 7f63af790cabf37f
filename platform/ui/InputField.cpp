/*
 * Keeps the text of a one-line entry and runs its handlers. Typing, erasing, setting and restoring
 * all pass through Change, which applies the character limit, stores the text, refreshes the label
 * and then reports; an edit ends through DeactivateInputField. Focus lives in the fields' own
 * flags, and the ui functions search the world for the field that has it, so activation ends
 * another field's edit first. Text is UTF-8, counted and cut at character starts.
 */
#include "platform/ui/InputField.hpp"

#include "platform/engine/World.hpp"

REGISTER_COMPONENT(InputField) {
    t.Field("text", &InputField::text)
        .Doc("The text in the field.")
        .Field("contentType", &InputField::contentType)
        .Doc("What the field takes: any text, an e-mail address (its characters only), or a password shown as stars.")
        .Field("characterLimit", &InputField::characterLimit)
        .Doc("The most characters the field holds; 0 for no limit.")
        .Field("interactable", &InputField::interactable)
        .Doc("Whether a click gives the field the focus.")
        .Field("textComponent", &InputField::textComponent)
        .Doc("The text that shows what was typed.")
        .Field("placeholder", &InputField::placeholder)
        .Doc("The text shown while the field is empty.")
        .Field("onValueChanged", &InputField::onValueChanged)
        .Doc("The handlers run when the text changes; one bound without an argument receives the text.")
        .Field("onEndEdit", &InputField::onEndEdit)
        .Doc("The handlers run when an edit ends (Enter, Escape or a press elsewhere); one bound without an argument receives the text.")
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Method("SetText", &InputField::SetText);
}

namespace {
// Continuation bytes have the top bits 10, so a byte that fails this test starts a character.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char b : s)
        if (!IsContinuation(b)) ++n;
    return n;
}

// The first count characters of s.
std::string FirstCharacters(const std::string& s, size_t count) {
    size_t seen = 0;
    // Cuts in front of the first character too many, so none is split: with count 1, the bytes C3
    // A9 61 are cut at index 2.
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

// Splits UTF-8 into characters (each with its bytes); a broken sequence counts as one
// character per byte.
struct Character {
    char32_t code;
    std::string bytes;
};
std::vector<Character> Characters(const std::string& s) {
    std::vector<Character> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; a stray continuation byte matches no pattern
        // and counts as one.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string falls back to one byte, which also keeps the
        // next loop inside s.
        if (i + len > s.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) len = 1;
        // The mask drops the length bits: for C3 A9 it is 0x1F, leaving 3, and the next line makes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t code = len == 1 ? b : static_cast<char32_t>(b & (0xFF >> (len + 1)));
        for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({code, s.substr(i, len)});
        i += len;
    }
    return out;
}

void Run(const std::vector<PersistentCall>& calls, const std::vector<std::function<void(const std::string&)>>& handlers,
         const std::string& value) {
    // Copies: a handler may change the lists.
    auto callsCopy = calls;
    auto handlersCopy = handlers;
    for (auto& c : callsCopy) {
        if (c.argument.is_null()) {
            PersistentCall withValue = c;
            withValue.argument = value;
            InvokePersistentCall(withValue);
        } else {
            InvokePersistentCall(c);
        }
    }
    for (auto& h : handlersCopy) h(value);
}
}  // namespace

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(CharacterCount(text), '*');
    return text;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = displayText();
    if (Text* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::Change(std::string value, bool notify) {
    if (characterLimit > 0 && CharacterCount(value) > static_cast<size_t>(characterLimit))
        value = FirstCharacters(value, static_cast<size_t>(characterLimit));
    bool changed = value != text;
    text = std::move(value);
    UpdateLabel();
    if (changed && notify) Run(onValueChanged, valueListeners_, text);
}

void InputField::SetText(const std::string& value) { Change(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Change(value, false); }

void InputField::ActivateInputField() {
    // A field that already has the focus stops here, so a second click does not overwrite
    // textAtFocus_, which Cancel needs.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    if (InputField* other = ui::FocusedInputField(world())) other->DeactivateInputField();
    focused_ = true;
    textAtFocus_ = text;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the handlers run, so a handler that deactivates the field again does not run
    // them twice.
    focused_ = false;
    Run(onEndEdit, endEditListeners_, text);
}

bool InputField::Accepts(char32_t c, const std::string& soFar) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters, newlines included
    if (contentType != ContentType::EmailAddress) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // Judged against the text built so far, so "a@b@c" typed in one go becomes "a@bc".
    if (c == '@') return soFar.find('@') == std::string::npos;
    if (c == '.') return !soFar.empty() && soFar.back() != '.';
    static const std::string kSpecials = "!#$%&'*+-/=?^_`{|}~";
    // The range test comes before the cast, which could turn a wide code into an ASCII special.
    return c < 0x80 && kSpecials.find(static_cast<char>(c)) != std::string::npos;
}

bool InputField::AppendText(const std::string& utf8) {
    if (!focused_ || !isActiveAndEnabled() || !IsInteractable()) return false;
    std::string value = text;
    size_t count = CharacterCount(value);
    for (const Character& ch : Characters(utf8)) {
        // Only accepted characters are counted, so dropped ones use up none of the limit.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(ch.code, value)) continue;
        value += ch.bytes;
        ++count;
    }
    // One change for the whole input, so the value handlers run at most once; the result is true
    // even when nothing was accepted.
    Change(std::move(value), true);
    return true;
}

bool InputField::Backspace() {
    if (!focused_ || !isActiveAndEnabled() || !IsInteractable()) return false;
    // An empty field still takes the key.
    if (text.empty()) return true;
    // Walks back over continuation bytes to the start of the last character, so all its bytes go
    // together.
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    Change(text.substr(0, end), true);
    return true;
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::Cancel() {
    if (!focused_) return;
    // Restored while the edit is still open, so the end-edit handlers receive the old text.
    Change(textAtFocus_, true);
    DeactivateInputField();
}

namespace ui {

InputField* FocusedInputField(World& world) {
    for (InputField* f : world.FindObjectsOfType<InputField>(true))
        if (f->isFocused()) return f;
    return nullptr;
}

bool TypeText(World& world, const std::string& utf8) {
    InputField* f = FocusedInputField(world);
    return f && f->AppendText(utf8);
}

bool PressEditKey(World& world, EditKey key) {
    InputField* f = FocusedInputField(world);
    if (!f) return false;
    switch (key) {
        case EditKey::Backspace:
            return f->Backspace();
        case EditKey::Enter:
            f->Submit();
            return true;
        case EditKey::Escape:
            f->Cancel();
            return true;
    }
    return false;
}

void EndEditsOutside(World& world, const GameObject* pressed) {
    InputField* f = FocusedInputField(world);
    if (!f) return;
    // Climbs from the pressed object, so a press on a child of the field keeps the focus.
    for (const GameObject* g = pressed; g; g = g->parent())
        if (g == f->gameObject()) return;
    f->DeactivateInputField();
}

}  // namespace ui
