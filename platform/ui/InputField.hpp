#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Ui.hpp"

class World;

// A one-line text entry. A click gives it the focus (one field in a world has it at a time);
// while focused it takes the text the window backend reports as typed, and Backspace, Enter
// and Escape. A press anywhere else, Enter, or Escape (which restores the text it had when it
// got the focus) ends the edit and runs the end-edit handlers. Password mode hides what was
// typed when it is drawn; an e-mail field takes only the characters of an address.
class InputField : public Selectable, public PointerHandler {
public:
    enum class ContentType { Standard = 0, EmailAddress = 1, Password = 2 };
    std::string text;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters (not bytes); 0: no limit
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // Editor handlers bound with no argument receive the text.
    std::vector<PersistentCall> onValueChanged;
    std::vector<PersistentCall> onEndEdit;

    bool isFocused() const { return focused_; }
    // Takes the focus (when usable); another focused field of the world ends its edit.
    void ActivateInputField();
    // Ends the edit, if there is one: the focus goes and the end-edit handlers run.
    void DeactivateInputField();
    // What the field shows: the text, or one '*' per character in password mode.
    std::string displayText() const;
    // Replaces the text (cut to the character limit); the value handlers run if it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    // Typed text (UTF-8), added at the end while the field has the focus. Control characters
    // are dropped; false when the field is not taking input.
    bool AppendText(const std::string& utf8);
    // Removes the last character; false when the field is not taking input.
    bool Backspace();
    // Enter: ends the edit.
    void Submit();
    // Escape: puts back the text the edit started with and ends the edit.
    void Cancel();

    void AddValueChangedListener(std::function<void(const std::string&)> h) { valueListeners_.push_back(std::move(h)); }
    void AddEndEditListener(std::function<void(const std::string&)> h) { endEditListeners_.push_back(std::move(h)); }
    void RemoveAllListeners() {
        valueListeners_.clear();
        endEditListeners_.clear();
    }

    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override { DeactivateInputField(); }

    PB_POINTER_EVENTS(InputField)
    void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }

private:
    bool Accepts(char32_t c, const std::string& soFar) const;
    void Change(std::string value, bool notify);
    void UpdateLabel();
    bool focused_ = false;
    std::string textAtFocus_;
    std::vector<std::function<void(const std::string&)>> valueListeners_;
    std::vector<std::function<void(const std::string&)>> endEditListeners_;
};
ENUM_NAMES(InputField::ContentType, {"Standard", InputField::ContentType::Standard}, {"EmailAddress", InputField::ContentType::EmailAddress}, {"Password", InputField::ContentType::Password});

namespace ui {
// The field of the world that has the focus, or nullptr.
InputField* FocusedInputField(World& world);
// Typed text from the window backend, for the focused field. False when no field takes it.
bool TypeText(World& world, const std::string& utf8);
enum class EditKey { Backspace, Enter, Escape };
bool PressEditKey(World& world, EditKey key);
// A press at an object: every focused field that is not that object or above it ends its
// edit (the pointer events call this; nullptr means a press on no widget).
void EndEditsOutside(World& world, const GameObject* pressed);
}  // namespace ui
