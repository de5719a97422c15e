/*
 * Keeps voice shortcuts in a process-wide in-memory store and provides the button and sheets that
 * change it. The button looks its shortcut up by activity type and hands its delegate an edit
 * sheet when a match is stored, or an add sheet when none is. A sheet changes the store first and
 * then reports to its delegate; without a delegate it dismisses itself. The button rereads the
 * store at layout, which is how its title follows those changes.
 */
#include "platform/voice_shortcuts.hpp"

#include "sheet_views.hpp"
#include "toolkit_state.hpp"

#include <algorithm>

namespace quorvex {

namespace {

struct VoiceShortcutStore {
    std::vector<std::shared_ptr<INVoiceShortcut>> added;
    // Number for the next identifier. It does not go back on deletion: after adding 1 and 2 and
    // deleting 2, the next shortcut is 3, so identifiers stay unique until the store is reset.
    std::size_t nextNumber = 1;
};

// Built on first use and shared by the whole process, so tests need resetVoiceShortcuts() between
// them.
VoiceShortcutStore& store() {
    static VoiceShortcutStore instance;
    return instance;
}

// Empty when the shortcut carries no user activity.
std::string activityTypeOf(const INShortcut& shortcut) {
    const auto activity = shortcut.userActivity();
    return activity ? activity->activityType() : std::string();
}

UIFont bodyFont() {
    return UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
}

} // namespace

INShortcut::INShortcut(std::shared_ptr<NSUserActivity> userActivity)
    : userActivity_(std::move(userActivity)) {}

INVoiceShortcut::INVoiceShortcut(std::string identifier, std::string invocationPhrase,
                                 std::shared_ptr<INShortcut> shortcut)
    : identifier_(std::move(identifier)), phrase_(std::move(invocationPhrase)),
      shortcut_(std::move(shortcut)) {}

// Returns a copy of the list, so later additions and deletions do not show in it; the shortcut
// objects themselves are shared, so phrase changes do.
std::vector<std::shared_ptr<INVoiceShortcut>> INVoiceShortcut::allVoiceShortcuts() {
    return store().added;
}

// Searches in the order of adding, so if two entries have the same type the older one is returned.
// Entries without a shortcut are skipped, and null means no match.
std::shared_ptr<INVoiceShortcut>
INVoiceShortcut::voiceShortcutForActivityType(const std::string& type) {
    for (const auto& added : store().added) {
        if (added->shortcut() && activityTypeOf(*added->shortcut()) == type) {
            return added;
        }
    }
    return nullptr;
}

// Drops the stored entries and restarts numbering at 1. Sheets still holding a shortcut keep their
// object, but it is no longer listed.
void resetVoiceShortcuts() {
    store() = VoiceShortcutStore{};
}

INUIAddVoiceShortcutButton::INUIAddVoiceShortcutButton(INUIAddVoiceShortcutButtonStyle style)
    : style_(style) {
    refreshTitle();
}

void INUIAddVoiceShortcutButton::setShortcut(std::shared_ptr<INShortcut> shortcut) {
    shortcut_ = std::move(shortcut);
    refreshTitle();
}

// Derives the title from the store as it is now. Without a shortcut, or with one not yet added,
// the title is the plain invitation; otherwise it quotes the stored phrase.
void INUIAddVoiceShortcutButton::refreshTitle() {
    const auto added =
        shortcut_ ? INVoiceShortcut::voiceShortcutForActivityType(activityTypeOf(*shortcut_))
                  : nullptr;
    setTitleForState(added ? "Added to Siri: \"" + added->invocationPhrase() + "\""
                           : std::string("Add to Siri"),
                     UIControlStateNormal);
}

// The store can change without the button being told, for example when a sheet adds or deletes an
// entry, so the title is worked out again on layout.
void INUIAddVoiceShortcutButton::layoutSubviews() {
    UIButton::layoutSubviews();
    refreshTitle();
}

// Answers false, doing nothing, when the button is disabled or hidden or lacks a delegate or
// shortcut. The sheet is only handed over; showing it is up to the delegate.
bool INUIAddVoiceShortcutButton::performPrimaryAction() {
    const auto delegate = this->delegate();
    if (!isEnabled() || isHidden() || !delegate || !shortcut_) {
        return false;
    }
    // Looked up again at the tap instead of relying on the title, which may date from before the
    // last store change.
    if (const auto added =
            INVoiceShortcut::voiceShortcutForActivityType(activityTypeOf(*shortcut_))) {
        delegate->presentEditVoiceShortcutViewControllerForAddVoiceShortcutButton(
            std::make_shared<INUIEditVoiceShortcutViewController>(added), *this);
    } else {
        delegate->presentAddVoiceShortcutViewControllerForAddVoiceShortcutButton(
            std::make_shared<INUIAddVoiceShortcutViewController>(shortcut_), *this);
    }
    return true;
}

INUIAddVoiceShortcutViewController::INUIAddVoiceShortcutViewController(
    std::shared_ptr<INShortcut> shortcut)
    : shortcut_(std::move(shortcut)) {}

// Picks the phrase in order: the argument, the activity's suggestion, the activity's title, then
// empty text. An explicitly passed empty phrase counts as given and is kept.
void INUIAddVoiceShortcutViewController::addVoiceShortcut(std::optional<std::string> phrase) {
    const auto activity = shortcut_ ? shortcut_->userActivity() : nullptr;
    if (!phrase && activity) {
        phrase = activity->suggestedInvocationPhrase();
        if (!phrase) {
            phrase = activity->title();
        }
    }
    auto& added = store();
    // The counter is read before it is raised, so the first identifier is voice-shortcut-1.
    auto voiceShortcut = std::make_shared<INVoiceShortcut>(
        "voice-shortcut-" + std::to_string(added.nextNumber++), phrase.value_or(""), shortcut_);
    // Stored before the delegate hears of it, so a lookup made inside the callback already finds
    // the new entry.
    added.added.push_back(voiceShortcut);
    // With a delegate, closing the sheet is left to the delegate; the sheet dismisses itself only
    // when there is none.
    if (const auto delegate = this->delegate()) {
        delegate->addVoiceShortcutViewControllerDidFinishWithVoiceShortcutError(
            *this, voiceShortcut, std::nullopt);
    } else {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

void INUIAddVoiceShortcutViewController::cancel() {
    if (const auto delegate = this->delegate()) {
        delegate->addVoiceShortcutViewControllerDidCancel(*this);
    } else {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

// Builds the whole tree in a local view and hands it over with setView() at the end. Calling
// view() in here before that would start loading again. The sheet must be owned by a shared
// pointer, since the buttons are given one.
void INUIAddVoiceShortcutViewController::loadView() {
    auto view = makeSheetView();
    const auto activity = shortcut_ ? shortcut_->userActivity() : nullptr;
    const auto phrase = activity ? activity->suggestedInvocationPhrase() : std::nullopt;
    view->addSubview(
        makeSheetLabel("Add to Siri", UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    view->addSubview(makeSheetLabel("When I say: \"" + phrase.value_or("") + "\"", bodyFont()));
    auto row = makeButtonRow();
    const auto self = sharedAs<INUIAddVoiceShortcutViewController>();
    row->addSubview(makeSheetButton<INUIAddVoiceShortcutViewController>(
        "Add", self, [](INUIAddVoiceShortcutViewController& sheet) { sheet.addVoiceShortcut(); }));
    row->addSubview(makeSheetButton<INUIAddVoiceShortcutViewController>(
        "Cancel", self, [](INUIAddVoiceShortcutViewController& sheet) { sheet.cancel(); }));
    view->addSubview(row);
    setView(view);
}

INUIEditVoiceShortcutViewController::INUIEditVoiceShortcutViewController(
    std::shared_ptr<INVoiceShortcut> voiceShortcut)
    : voiceShortcut_(std::move(voiceShortcut)) {}

// Changes the shared object in place, so the store's entry shows the new phrase without being
// replaced. The sheet needs a non-null shortcut.
void INUIEditVoiceShortcutViewController::updateVoiceShortcut(std::string phrase) {
    voiceShortcut_->setInvocationPhrase(std::move(phrase));
    if (const auto delegate = this->delegate()) {
        delegate->editVoiceShortcutViewControllerDidUpdateVoiceShortcutError(*this, voiceShortcut_,
                                                                             std::nullopt);
    } else {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

void INUIEditVoiceShortcutViewController::deleteVoiceShortcut() {
    auto& added = store().added;
    // Matches by pointer, not by phrase or identifier. If the shortcut is no longer stored,
    // nothing is removed and the deletion is still reported.
    added.erase(std::remove(added.begin(), added.end(), voiceShortcut_), added.end());
    if (const auto delegate = this->delegate()) {
        // The identifier can still be read after the erase because voiceShortcut_ keeps the object
        // alive.
        delegate->editVoiceShortcutViewControllerDidDeleteVoiceShortcutWithIdentifier(
            *this, voiceShortcut_->identifier());
    } else {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

void INUIEditVoiceShortcutViewController::cancel() {
    if (const auto delegate = this->delegate()) {
        delegate->editVoiceShortcutViewControllerDidCancel(*this);
    } else {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

// Shows the phrase as it is at loading time; the label is not refreshed by a later
// updateVoiceShortcut() call.
void INUIEditVoiceShortcutViewController::loadView() {
    auto view = makeSheetView();
    view->addSubview(makeSheetLabel("\"" + voiceShortcut_->invocationPhrase() + "\"",
                                    UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    auto row = makeButtonRow();
    const auto self = sharedAs<INUIEditVoiceShortcutViewController>();
    row->addSubview(makeSheetButton<INUIEditVoiceShortcutViewController>(
        "Delete Shortcut", self,
        [](INUIEditVoiceShortcutViewController& sheet) { sheet.deleteVoiceShortcut(); }));
    // Sends the current phrase back unchanged, so finishing takes the same update path and
    // delegate callback as a real change.
    row->addSubview(makeSheetButton<INUIEditVoiceShortcutViewController>(
        "Done", self, [](INUIEditVoiceShortcutViewController& sheet) {
            sheet.updateVoiceShortcut(sheet.voiceShortcut()->invocationPhrase());
        }));
    row->addSubview(makeSheetButton<INUIEditVoiceShortcutViewController>(
        "Cancel", self, [](INUIEditVoiceShortcutViewController& sheet) { sheet.cancel(); }));
    view->addSubview(row);
    setView(view);
}

} // namespace quorvex
