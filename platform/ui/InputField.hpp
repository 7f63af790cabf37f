#pragma once
#include <string>

#include "platform/ui/Ui.hpp"

// A one-line text entry. Password mode hides what was typed when it is drawn.
class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, EmailAddress = 1, Password = 2 };
    std::string text;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    Ref<Text> textComponent;
    Ref<Text> placeholder;

    bool isFocused() const { return focused_; }
    void ActivateInputField() { focused_ = true; }
    void DeactivateInputField() { focused_ = false; }
    // What the field shows: the text, or one '*' per character in password mode.
    std::string displayText() const;
    void SetText(const std::string& value);

private:
    bool focused_ = false;
};
