/*
 * Edits UTF-8 text at a caret kept as a byte offset. Typing and deleting both become a range
 * replacement, so the checks, the delegate's veto, the caret update and the change event happen in
 * one place. Setting text in code skips all of these and just moves the caret to the end. Gaining
 * and losing focus wrap the base class behaviour with delegate callbacks.
 */
#include "platform/ui_text_field.hpp"

#include <algorithm>

namespace quorvex {

namespace {

bool isContinuationByte(char byte) {
    // UTF-8 continuation bytes have 10 as their top two bits: 0xA9 masked with 0xC0 gives 0x80,
    // while the lead byte 0xC3 gives 0xC0.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte offset where the UTF-8 character before `end` starts (`end` > 0).
std::size_t characterStartBefore(const std::string& text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && isContinuationByte(text[start])) {
        --start;
    }
    return start;
}

} // namespace

UITextField::UITextField() : text_(std::string()) {}

UITextField::UITextField(CGRect frame) : UIControl(frame), text_(std::string()) {}

UITextField::UITextField(const NSCoder& coder) : UIControl(coder), text_(std::string()) {}

std::shared_ptr<UIView> UITextField::bottomBorderView() const {
    auto line = bottomBorder_.lock();
    // The border is held weakly and counts only while it is still a direct subview of this field.
    return line && line->superview().get() == this ? line : nullptr;
}

void UITextField::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    caret_ = text_ ? text_->size() : 0;
}

void UITextField::setCaretOffset(std::size_t offset) {
    const std::string& text = text_ ? *text_ : std::string();
    offset = std::min(offset, text.size());
    // An offset inside a character moves back to its first byte, so the caret can't split it. The
    // end of the text is already a boundary.
    while (offset > 0 && offset < text.size() && isContinuationByte(text[offset])) {
        --offset;
    }
    caret_ = offset;
}

bool UITextField::canBecomeFirstResponder() const {
    return isEnabled() && !isHidden();
}

bool UITextField::becomeFirstResponder() {
    // A field that already has focus reports success without asking or telling the delegate again.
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
    return replaceRangeWithText(NSRange{caret_, 0}, typed);
}

bool UITextField::deleteBackward() {
    if (!text_ || caret_ == 0) {
        return false;
    }
    // The range covers a whole character: for bytes 61 C3 A9 with the caret at 3, the start is 1
    // and two bytes go.
    const std::size_t start = characterStartBefore(*text_, caret_);
    return replaceRangeWithText(NSRange{start, caret_ - start}, std::string());
}

bool UITextField::returnKeyPressed() {
    // A disabled field may still hold the keyboard; its return key must not act while busy.
    if (!isFirstResponder() || !isEnabled()) {
        return false;
    }
    const auto delegate = this->delegate();
    return delegate ? delegate->textFieldShouldReturn(*this) : true;
}

bool UITextField::replaceRangeWithText(NSRange range, const std::string& replacement) {
    const std::size_t length = text_ ? text_->size() : 0;
    if (!isFirstResponder() || !isEnabled() || range.location > length ||
        range.length > length - range.location) {
        return false;
    }
    if (const auto delegate = this->delegate();
        delegate && !delegate->textFieldShouldChangeCharactersInRangeReplacementString(
                        *this, range, replacement)) {
        return false;
    }
    // In place: typing at the end of a long text costs what the typed text costs.
    if (!text_) {
        text_.emplace();
    }
    text_->replace(range.location, range.length, replacement);
    // The caret lands just after the inserted text; for a deletion the replacement is empty, so it
    // lands at the start of the range.
    caret_ = range.location + replacement.size();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}

} // namespace quorvex
