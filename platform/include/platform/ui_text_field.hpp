#pragma once

#include "platform/ui_control.hpp"
#include "platform/ui_font.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class UITextField;

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

enum UIKeyboardType { UIKeyboardTypeDefault, UIKeyboardTypeNumberPad, UIKeyboardTypeDecimalPad };

// What a text field asks of the screen that owns it. Every method has the toolkit's default.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    // The return key; the answer tells whether the field did its default (nothing here).
    virtual bool textFieldShouldReturn(UITextField& /*field*/) { return true; }
    virtual bool textFieldShouldBeginEditing(UITextField& /*field*/) { return true; }
    virtual void textFieldDidBeginEditing(UITextField& /*field*/) {}
    virtual void textFieldDidEndEditing(UITextField& /*field*/) {}
    // Before typed text replaces `range` (byte offsets of the current text).
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(
        UITextField& /*field*/, NSRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
};

// One line of editable text. The text may be absent. It takes the keyboard as first responder
// while enabled; typing goes through insertText/deleteBackward, as a keyboard sends it, at the
// caret (a byte offset of the text, at the end after setText).
class UITextField : public UIControl {
public:
    // A new field holds an empty text.
    UITextField();
    explicit UITextField(CGRect frame);
    explicit UITextField(const NSCoder& coder);

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    std::optional<std::string> placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> text) { placeholder_ = std::move(text); }
    std::optional<UIColor> textColor() const { return textColor_; }
    void setTextColor(std::optional<UIColor> color) { textColor_ = std::move(color); }
    UIFont font() const { return font_; }
    void setFont(const UIFont& font) { font_ = font; }
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
    UIKeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
    // The line the field asks its front end to draw along its bottom edge, under the text: one
    // of its subviews, drawn in that view's background colour. None by default; a line that
    // is not (or no longer) a subview of the field is not drawn.
    std::shared_ptr<UIView> bottomBorderView() const;
    void setBottomBorderView(const std::shared_ptr<UIView>& view) { bottomBorder_ = view; }

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The caret, a byte offset within the text; setting it clamps it to the text and to the
    // start of a UTF-8 character.
    std::size_t caretOffset() const { return caret_; }
    void setCaretOffset(std::size_t offset);

    // Keyboard input. Each answers whether it was taken (the field must be the first
    // responder, and the delegate may refuse a change). Changes send editing-changed.
    // Typing goes in at the caret, and the caret moves past it.
    bool insertText(const std::string& typed);
    // Deletes the character before the caret.
    bool deleteBackward();
    // Replaces a byte range of the text (an editing key's deletion, a paste); the caret ends
    // after the replacement.
    bool replaceRangeWithText(NSRange range, const std::string& replacement);
    // The return key: asks the delegate (textFieldShouldReturn) and answers its answer.
    bool returnKeyPressed();

private:
    std::optional<std::string> text_;
    std::size_t caret_ = 0;
    std::optional<std::string> placeholder_;
    std::optional<UIColor> textColor_;
    UIFont font_ = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
    UIKeyboardType keyboardType_ = UIKeyboardTypeDefault;
    std::weak_ptr<UIView> bottomBorder_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
};

} // namespace quorvex
