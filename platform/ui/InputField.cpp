#include "platform/ui/InputField.hpp"

REGISTER_COMPONENT(InputField) {
    t.Field("text", &InputField::text)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder);
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(text.size(), '*');
    return text;
}

void InputField::SetText(const std::string& value) {
    text = characterLimit > 0 && static_cast<int>(value.size()) > characterLimit
               ? value.substr(0, static_cast<size_t>(characterLimit))
               : value;
    if (textComponent) textComponent->text = displayText();
}
