#include "platform/ui_text_field.hpp"

namespace quorvex {

namespace {

// The byte offset where the last UTF-8 character of `text` starts.
std::size_t lastCharacterStart(const std::string& text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return start;
}

} // namespace

UITextField::UITextField() : text_(std::string()) {}

UITextField::UITextField(CGRect frame) : UIControl(frame), text_(std::string()) {}

UITextField::UITextField(const NSCoder& coder) : UIControl(coder), text_(std::string()) {}

void UITextField::setText(std::optional<std::string> text) {
    text_ = std::move(text);
}

bool UITextField::canBecomeFirstResponder() const {
    return isEnabled() && !isHidden();
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    const auto delegate = this->delegate();
    if (delegate && !delegate->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    if (!UIControl::becomeFirstResponder()) {
        return false;
    }
    if (delegate) {
        delegate->textFieldDidBeginEditing(*this);
    }
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    UIControl::resignFirstResponder();
    if (const auto delegate = this->delegate()) {
        delegate->textFieldDidEndEditing(*this);
    }
    return true;
}

bool UITextField::insertText(const std::string& typed) {
    if (!isFirstResponder() || !isEnabled()) {
        return false;
    }
    const std::size_t end = text_ ? text_->size() : 0;
    return replace(NSRange{end, 0}, typed);
}

bool UITextField::deleteBackward() {
    if (!isFirstResponder() || !isEnabled() || !text_ || text_->empty()) {
        return false;
    }
    const std::size_t start = lastCharacterStart(*text_);
    return replace(NSRange{start, text_->size() - start}, std::string());
}

bool UITextField::returnKeyPressed() {
    // A disabled field may still hold the keyboard; its return key must not act while busy.
    if (!isFirstResponder() || !isEnabled()) {
        return false;
    }
    const auto delegate = this->delegate();
    return delegate ? delegate->textFieldShouldReturn(*this) : true;
}

bool UITextField::replace(NSRange range, const std::string& replacement) {
    if (const auto delegate = this->delegate();
        delegate && !delegate->textFieldShouldChangeCharactersInRangeReplacementString(
                        *this, range, replacement)) {
        return false;
    }
    std::string text = text_.value_or(std::string());
    text.replace(range.location, range.length, replacement);
    text_ = std::move(text);
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}

} // namespace quorvex
