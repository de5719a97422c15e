/*
 * Keeps a GTK entry and a UITextField in step, with the field as the one that holds the text.
 * Edits made by the user are caught before GTK applies them and handed to the field, and the entry
 * is then rewritten from the field's answer. In the other direction, update writes text, hints and
 * focus from the field into the entry. Both directions meet in writeEntry, whose flag in
 * EntryState tells the signal handlers to let its own writes through. GTK counts positions in
 * characters and the field in UTF-8 bytes, so each crossing converts.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_text_field.hpp"

#include <algorithm>

namespace quorvex {

namespace {

// What the window last showed of a field: while it writes the toolkit's text into the entry,
// the entry's own edits are not sent back.
struct EntryState {
    bool writing = false;
    // Stays false while the entry is unmapped, even if the field is first responder, so that the
    // focus is still taken once the entry can be seen.
    bool wasFirstResponder = false;
};

// Out-of-range positions are clamped to the text. In "né!" the é takes two bytes, so character 2
// is byte 3.
std::size_t byteOffset(const std::string& text, int characters) {
    const char* start = text.c_str();
    const glong length = g_utf8_strlen(start, static_cast<gssize>(text.size()));
    return static_cast<std::size_t>(
        g_utf8_offset_to_pointer(start, std::clamp<glong>(characters, 0, length)) - start);
}

// The reverse of byteOffset: byte 3 of "né!" is character 2. Bytes past the end count as the end.
int characterOffset(const std::string& text, std::size_t bytes) {
    return static_cast<int>(
        g_utf8_strlen(text.c_str(), static_cast<gssize>(std::min(bytes, text.size()))));
}

// The focus sits on the text widget inside the entry, its delegate; the GtkEntry itself does not
// report it.
bool hasFocus(GtkEntry* entry) {
    return gtk_widget_has_focus(GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(entry))));
}

// The window's focus leaves the entry, going nowhere.
void releaseFocus(GtkEntry* entry) {
    // Without this test, the focus of some other widget in the window would be cleared.
    if (hasFocus(entry)) {
        gtk_root_set_focus(gtk_widget_get_root(GTK_WIDGET(entry)), nullptr);
    }
}

// The edit signals come from the inner text widget, while EntryState is kept on the entry around
// it.
GtkEntry* entryOf(GtkEditable* editable) {
    return GTK_ENTRY(gtk_widget_get_ancestor(GTK_WIDGET(editable), GTK_TYPE_ENTRY));
}

void writeEntry(GtkEntry* entry, const UITextField& field) {
    auto& state = objectData<EntryState>(entry, "qv-entry");
    const std::string text = field.text().value_or("");
    state.writing = true;
    // Equal text is left alone: setting it would delete and insert everything again and lose the
    // cursor's place.
    if (text != gtk_editable_get_text(GTK_EDITABLE(entry))) {
        gtk_editable_set_text(GTK_EDITABLE(entry), text.c_str());
    }
    if (field.isFirstResponder()) {
        gtk_editable_set_position(GTK_EDITABLE(entry), characterOffset(text, field.caretOffset()));
    }
    state.writing = false;
}

// Typing goes through the toolkit (its delegate may refuse it); the entry then shows the
// field's text.
void inserted(GtkEditable* editable, const char* text, int length, int* position,
              Handle<UITextField>* handle) {
    GtkEntry* entry = entryOf(editable);
    const auto field = handle->object.lock();
    // Returning without stopping the signal lets GTK do the insertion itself, which is what
    // writeEntry relies on.
    if (!field || objectData<EntryState>(entry, "qv-entry").writing) {
        return;
    }
    // Stops GTK's own insertion; otherwise the typed text would go in a second time beside the
    // field's.
    g_signal_stop_emission_by_name(editable, "insert-text");
    field->becomeFirstResponder();
    // The caret is set first because insertText is given no position. The responder comes before
    // both, since writeEntry places the cursor only for a first responder.
    field->setCaretOffset(byteOffset(field->text().value_or(""), *position));
    // A negative length means the text ends at its null byte; otherwise it need not be terminated.
    field->insertText(length < 0 ? std::string(text) : std::string(text, length));
    writeEntry(entry, *field);
    *position = characterOffset(field->text().value_or(""), field->caretOffset());
    handle->mirror->requestSync();
}

void deleted(GtkEditable* editable, int start, int end, Handle<UITextField>* handle) {
    GtkEntry* entry = entryOf(editable);
    const auto field = handle->object.lock();
    if (!field || objectData<EntryState>(entry, "qv-entry").writing) {
        return;
    }
    g_signal_stop_emission_by_name(editable, "delete-text");
    field->becomeFirstResponder();
    const std::string text = field->text().value_or("");
    const std::size_t from = byteOffset(text, start);
    // A negative end means up to the end of the text. Deleting characters 1 to 2 of "né!" gives
    // bytes 1 to 3, so the range is {1, 2}: location 1, length 2.
    const std::size_t to = end < 0 ? text.size() : byteOffset(text, end);
    field->replaceRangeWithText(NSRange{from, to - from}, "");
    writeEntry(entry, *field);
    handle->mirror->requestSync();
}

void returned(GtkEntry* /*entry*/, Handle<UITextField>* handle) {
    if (const auto field = handle->object.lock()) {
        field->becomeFirstResponder();
        field->returnKeyPressed();
    }
    handle->mirror->requestSync();
}

void focused(GtkEventControllerFocus* /*controller*/, Handle<UITextField>* handle) {
    // When update grabs the focus for a field that is already first responder, this test keeps the
    // resulting event from asking for another pass.
    if (const auto field = handle->object.lock(); field && !field->isFirstResponder()) {
        field->becomeFirstResponder();
        handle->mirror->requestSync();
    }
}

GtkWidget* make(UIView& view, Mirror& mirror) {
    GtkWidget* entry = gtk_entry_new();
    const auto field = view.sharedAs<UITextField>();
    // Insertions and deletions are emitted on the delegate, and they can only be stopped on the
    // object that emits them. "activate" is taken from the entry itself.
    GtkEditable* text = gtk_editable_get_delegate(GTK_EDITABLE(entry));
    connectHandle(text, "insert-text", G_CALLBACK(inserted), mirror, field);
    connectHandle(text, "delete-text", G_CALLBACK(deleted), mirror, field);
    connectHandle(entry, "activate", G_CALLBACK(returned), mirror, field);
    GtkEventController* focus = gtk_event_controller_focus_new();
    connectHandle(focus, "enter", G_CALLBACK(focused), mirror, field);
    // The entry takes ownership of the controller, so it is not released here.
    gtk_widget_add_controller(entry, focus);
    return entry;
}

void update(UIView& view, GtkWidget* widget, Mirror& /*mirror*/) {
    auto& field = static_cast<UITextField&>(view);
    GtkEntry* entry = GTK_ENTRY(widget);
    writeEntry(entry, field);
    gtk_entry_set_placeholder_text(entry, field.placeholder().value_or("").c_str());
    if (field.placeholder()) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       field.placeholder()->c_str(), -1);
    }
    // An on-screen keyboard shows digits for number fields.
    gtk_entry_set_input_purpose(entry, field.keyboardType() == UIKeyboardTypeDefault
                                           ? GTK_INPUT_PURPOSE_FREE_FORM
                                           : GTK_INPUT_PURPOSE_NUMBER);
    // The keyboard follows the toolkit's first responder when the application moves it, and
    // leaves an entry that is disabled while the entry can still be told (an insensitive one
    // gets no focus-out, and its caret would go on blinking).
    auto& state = objectData<EntryState>(entry, "qv-entry");
    const bool firstResponder = field.isFirstResponder();
    if (!field.isEnabled() || (state.wasFirstResponder && !firstResponder)) {
        releaseFocus(entry);
    }
    gtk_widget_set_sensitive(widget, field.isEnabled());
    // The focus is grabbed only on the change to first responder, not at every pass, so a user who
    // moves on to another widget is not pulled back.
    if (firstResponder && !state.wasFirstResponder && !hasFocus(entry) &&
        gtk_widget_get_mapped(widget)) {
        gtk_widget_grab_focus(widget);
    }
    state.wasFirstResponder = firstResponder && gtk_widget_get_mapped(widget);
}

} // namespace

const WidgetKind kTextFieldKind{"text field", isKindOf<UITextField>, make, update};

} // namespace quorvex
