#pragma once

#include "platform/ns_object.hpp"
#include "platform/text_source.hpp"
#include "platform/ui_alert_controller.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_toolbar.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <string>

namespace quorvex {

// What every result screen does: it takes its inputs as optional properties set before it is
// presented, shows the answer once loaded (or the "Unknown error" alert when an input is
// missing), styles its toolbar, shares the answer as text followed by the store page address,
// and on leaving asks the input screen underneath to raise its keyboard again.
//
// A result screen states only its values: its accent colour, whether its inputs are all set,
// how it shows the answer and its share sentence. Screens that depart from the frame override
// the step in question and reuse the pieces below.
class ResultsViewController : public UIViewController {
public:
    // The bottom toolbar holding the share and Done items, and the share item, where the share
    // sheet is anchored on a large screen. Outlets from the interface file.
    std::weak_ptr<UIToolbar> myToolbar;
    std::weak_ptr<UIBarButtonItem> shareBarButtonItem;

    void viewDidLoad() override;
    // Asks for the keyboard underneath: this screen has gone.
    void viewDidDisappear(bool animated) override;

    // Actions of the toolbar's items.
    virtual void share();
    virtual void donePressed(const TargetAction::Sender& sender);

    // The shared text as the share sheet reads it: shareText whole, unless a screen with a
    // long answer makes it on demand.
    virtual std::shared_ptr<const TextSource> shareTextSource();

protected:
    using UIViewController::UIViewController;

    // The screen's values.
    virtual UIColor themeColor() const = 0;
    virtual bool hasAllInputs() const = 0;
    // Puts the answer on screen; called only when every input is set.
    virtual void showAnswer() = 0;
    // The sentence that is shared; called only when every input is set.
    virtual std::string shareSentence() const = 0;
    // The name offered when the answer is saved to a file; called only when every input is set.
    virtual std::string shareFileName() const = 0;

    // Loading, after the screenshot switch and the colour: with every input set, the answer
    // and a transparent toolbar; otherwise the enqueued "Unknown error" alert. A screen that
    // loads in another order overrides it.
    virtual void loadAnswer();

    // Pieces of the frame.
    // Animations off in screenshot mode, then the accent colour.
    void applyScreenLook();
    // The toolbar without background and shadow.
    void makeToolbarTransparent();
    // The sentence, two line feeds and the application's store page address.
    std::string shareText() const;
    // What follows every sentence: two line feeds and the store page address.
    static std::string shareTail();
    // The share sheet for the text, anchored at the share item, reporting a failed share with
    // the "Unknown error" alert.
    void presentShareSheet(std::shared_ptr<const TextSource> text);
    // The "Unknown error" alert over this screen on a later turn of the main queue: built now
    // and laid out before it is presented.
    void enqueueUnknownErrorAlert();
    // The same alert for a share without inputs: built in the queued block, not laid out.
    void enqueueMissingInputAlert();
    // The same alert presented at once.
    void presentUnknownErrorAlert();
    // Posts "tryShowingKeyboard" for the input screen underneath.
    static void postTryShowingKeyboard();
};

} // namespace quorvex
