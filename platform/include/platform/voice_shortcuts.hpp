#pragma once

#include "platform/ns_user_activity.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class INUIAddVoiceShortcutButton;
class INUIAddVoiceShortcutViewController;
class INUIEditVoiceShortcutViewController;

// Something the user can ask for by voice: here always a user activity.
class INShortcut : public NSObject {
public:
    explicit INShortcut(std::shared_ptr<NSUserActivity> userActivity); // initWithUserActivity:
    std::shared_ptr<NSUserActivity> userActivity() const { return userActivity_; }

private:
    std::shared_ptr<NSUserActivity> userActivity_;
};

// A shortcut the user has added, with its phrase. The process keeps them while it runs.
class INVoiceShortcut : public NSObject {
public:
    INVoiceShortcut(std::string identifier, std::string invocationPhrase,
                    std::shared_ptr<INShortcut> shortcut);
    const std::string& identifier() const { return identifier_; }
    const std::string& invocationPhrase() const { return phrase_; }
    void setInvocationPhrase(std::string phrase) { phrase_ = std::move(phrase); }
    std::shared_ptr<INShortcut> shortcut() const { return shortcut_; }

    // The added shortcuts of this process.
    static std::vector<std::shared_ptr<INVoiceShortcut>> allVoiceShortcuts();
    // The added shortcut for an activity type, if any.
    static std::shared_ptr<INVoiceShortcut> voiceShortcutForActivityType(const std::string& type);

private:
    std::string identifier_;
    std::string phrase_;
    std::shared_ptr<INShortcut> shortcut_;
};

class INUIAddVoiceShortcutButtonDelegate {
public:
    virtual ~INUIAddVoiceShortcutButtonDelegate() = default;
    virtual void presentAddVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIAddVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton& button) = 0;
    virtual void presentEditVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIEditVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton& button) = 0;
};

class INUIAddVoiceShortcutViewControllerDelegate {
public:
    virtual ~INUIAddVoiceShortcutViewControllerDelegate() = default;
    virtual void addVoiceShortcutViewControllerDidFinishWithVoiceShortcutError(
        INUIAddVoiceShortcutViewController& controller,
        const std::shared_ptr<INVoiceShortcut>& voiceShortcut,
        const std::optional<NSError>& error) = 0;
    virtual void
    addVoiceShortcutViewControllerDidCancel(INUIAddVoiceShortcutViewController& controller) = 0;
};

class INUIEditVoiceShortcutViewControllerDelegate {
public:
    virtual ~INUIEditVoiceShortcutViewControllerDelegate() = default;
    virtual void editVoiceShortcutViewControllerDidUpdateVoiceShortcutError(
        INUIEditVoiceShortcutViewController& controller,
        const std::shared_ptr<INVoiceShortcut>& voiceShortcut,
        const std::optional<NSError>& error) = 0;
    virtual void editVoiceShortcutViewControllerDidDeleteVoiceShortcutWithIdentifier(
        INUIEditVoiceShortcutViewController& controller, const std::string& identifier) = 0;
    virtual void
    editVoiceShortcutViewControllerDidCancel(INUIEditVoiceShortcutViewController& controller) = 0;
};

enum INUIAddVoiceShortcutButtonStyle {
    INUIAddVoiceShortcutButtonStyleWhite,
    INUIAddVoiceShortcutButtonStyleWhiteOutline,
    INUIAddVoiceShortcutButtonStyleBlack,
    INUIAddVoiceShortcutButtonStyleBlackOutline,
};

// "Add to Siri": a tap asks the delegate to present the add sheet, or the edit sheet when
// the shortcut was added already. It reads "Add to Siri" or the added phrase.
class INUIAddVoiceShortcutButton : public UIButton {
public:
    explicit INUIAddVoiceShortcutButton(INUIAddVoiceShortcutButtonStyle style); // initWithStyle:

    INUIAddVoiceShortcutButtonStyle style() const { return style_; }
    std::shared_ptr<INShortcut> shortcut() const { return shortcut_; }
    void setShortcut(std::shared_ptr<INShortcut> shortcut);
    std::shared_ptr<INUIAddVoiceShortcutButtonDelegate> delegate() const {
        return delegate_.lock();
    }
    void setDelegate(std::weak_ptr<INUIAddVoiceShortcutButtonDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    bool performPrimaryAction() override;
    // Keeps the title in step with the added shortcut.
    void layoutSubviews() override;

private:
    void refreshTitle();

    INUIAddVoiceShortcutButtonStyle style_;
    std::shared_ptr<INShortcut> shortcut_;
    std::weak_ptr<INUIAddVoiceShortcutButtonDelegate> delegate_;
};

// The system's sheet to add a shortcut with its phrase: Add or Cancel.
class INUIAddVoiceShortcutViewController : public UIViewController {
public:
    explicit INUIAddVoiceShortcutViewController(std::shared_ptr<INShortcut> shortcut);

    std::shared_ptr<INShortcut> shortcut() const { return shortcut_; }
    std::shared_ptr<INUIAddVoiceShortcutViewControllerDelegate> delegate() const {
        return delegate_.lock();
    }
    void setDelegate(std::weak_ptr<INUIAddVoiceShortcutViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The user's choice. Add keeps the shortcut (with the suggested phrase, or the given one).
    void addVoiceShortcut(std::optional<std::string> phrase = std::nullopt);
    void cancel();

    void loadView() override;

private:
    std::shared_ptr<INShortcut> shortcut_;
    std::weak_ptr<INUIAddVoiceShortcutViewControllerDelegate> delegate_;
};

// The system's sheet to change or delete an added shortcut.
class INUIEditVoiceShortcutViewController : public UIViewController {
public:
    explicit INUIEditVoiceShortcutViewController(std::shared_ptr<INVoiceShortcut> voiceShortcut);

    std::shared_ptr<INVoiceShortcut> voiceShortcut() const { return voiceShortcut_; }
    std::shared_ptr<INUIEditVoiceShortcutViewControllerDelegate> delegate() const {
        return delegate_.lock();
    }
    void setDelegate(std::weak_ptr<INUIEditVoiceShortcutViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void updateVoiceShortcut(std::string phrase);
    void deleteVoiceShortcut();
    void cancel();

    void loadView() override;

private:
    std::shared_ptr<INVoiceShortcut> voiceShortcut_;
    std::weak_ptr<INUIEditVoiceShortcutViewControllerDelegate> delegate_;
};

} // namespace quorvex
