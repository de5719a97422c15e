#include "desktop/text_contrast.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ui_application.hpp"
#include "window_fixture.hpp"

#include <X11/extensions/XTest.h>
#include <adwaita.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gdk/x11/gdkx.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace quorvex {
namespace {

RGBColor rgbOf(const GdkRGBA& color, RGBColor under) {
    const auto channel = [&](float value, std::uint8_t below) {
        return static_cast<std::uint8_t>(
            std::lround((value * color.alpha + below / 255.0 * (1 - color.alpha)) * 255));
    };
    return {channel(color.red, under.red), channel(color.green, under.green),
            channel(color.blue, under.blue)};
}

std::string hexOf(RGBColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

// A colour of the theme in use, looked up from a widget (it follows the widget's style).
RGBColor themeColor(GtkWidget* widget, const char* name, RGBColor under) {
    GdkRGBA color{};
    EXPECT_TRUE(gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), name, &color))
        << name;
    return rgbOf(color, under);
}

// The texts of a tree that fall short of AA contrast on `background`, with their colours: each
// label's own colour and each coloured run of its markup.
std::vector<std::string> illegibleTexts(GtkWidget* root, RGBColor background) {
    std::vector<std::string> faults;
    const auto check = [&](const char* text, RGBColor color) {
        if (contrastRatio(color, background) < kMinimumTextContrast) {
            faults.push_back(std::string(text) + " in " + hexOf(color) + " on " +
                             hexOf(background));
        }
    };
    std::function<void(GtkWidget*)> walk = [&](GtkWidget* widget) {
        if (!gtk_widget_get_visible(widget) || !gtk_widget_get_child_visible(widget)) {
            return;
        }
        if (GTK_IS_LABEL(widget) && gtk_label_get_text(GTK_LABEL(widget))[0] != '\0') {
            GdkRGBA color{};
            gtk_style_context_get_color(gtk_widget_get_style_context(widget), &color);
            // libadwaita draws a dim label at 55% opacity, which its colour leaves out.
            if (gtk_widget_has_css_class(widget, "dim-label")) {
                color.alpha *= 0.55F;
            }
            check(gtk_label_get_text(GTK_LABEL(widget)), rgbOf(color, background));
            PangoAttrList* attributes = nullptr;
            if (pango_parse_markup(gtk_label_get_label(GTK_LABEL(widget)), -1, 0, &attributes,
                                   nullptr, nullptr, nullptr)) {
                PangoAttrIterator* runs = pango_attr_list_get_iterator(attributes);
                do {
                    if (auto* foreground = reinterpret_cast<PangoAttrColor*>(
                            pango_attr_iterator_get(runs, PANGO_ATTR_FOREGROUND))) {
                        const auto channel = [](guint16 value) {
                            return static_cast<std::uint8_t>(value >> 8);
                        };
                        check(gtk_label_get_text(GTK_LABEL(widget)),
                              {channel(foreground->color.red), channel(foreground->color.green),
                               channel(foreground->color.blue)});
                    }
                } while (pango_attr_iterator_next(runs));
                pango_attr_iterator_destroy(runs);
                pango_attr_list_unref(attributes);
            }
        }
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
             child = gtk_widget_get_next_sibling(child)) {
            walk(child);
        }
    };
    walk(root);
    return faults;
}

// Every text of the card on top reaches AA contrast on the card.
void expectLegibleCard(GtkWidget* window) {
    GtkWidget* card = nullptr;
    std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
        if (gtk_widget_has_css_class(widget, "qv-card") && gtk_widget_get_mapped(widget)) {
            card = widget;
        }
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
             child = gtk_widget_get_next_sibling(child)) {
            find(child);
        }
    };
    find(window);
    ASSERT_NE(card, nullptr);
    const RGBColor background = themeColor(card, "window_bg_color", {0, 0, 0});
    const auto faults = illegibleTexts(card, background);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The first widget under `root` (itself included) that `accept` takes, shown or not.
GtkWidget* findWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& accept) {
    if (accept(root)) {
        return root;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (GtkWidget* found = findWidget(child, accept)) {
            return found;
        }
    }
    return nullptr;
}

// A user's click through the display: the pointer moves over the middle of the widget, and the
// button goes down and up there. The X server sends the events (XTest), so they reach the
// window as a hand's do: GDK, the widget picked under the pointer, its gestures.
void pointerClick(GtkWidget* widget, unsigned button) {
    ASSERT_TRUE(gtk_widget_get_mapped(widget) && gtk_widget_get_width(widget) > 0)
        << "a widget in view";
    GdkDisplay* display = gtk_widget_get_display(widget);
    ASSERT_TRUE(GDK_IS_X11_DISPLAY(display)) << "the window tests run on X";
    GtkNative* native = gtk_widget_get_native(widget);
    const graphene_point_t middle{static_cast<float>(gtk_widget_get_width(widget)) / 2,
                                  static_cast<float>(gtk_widget_get_height(widget)) / 2};
    graphene_point_t inNative{};
    ASSERT_TRUE(gtk_widget_compute_point(widget, GTK_WIDGET(native), &middle, &inNative));
    double surfaceX = 0;
    double surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    Display* x11 = gdk_x11_display_get_xdisplay(display);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x11, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(x11), static_cast<int>(inNative.x + surfaceX),
                          static_cast<int>(inNative.y + surfaceY), &rootX, &rootY, &child);
    XTestFakeMotionEvent(x11, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(x11, button, True, CurrentTime);
    XTestFakeButtonEvent(x11, button, False, CurrentTime);
    XFlush(x11);
}

// The row widget of a list at a position; rows come in the order of their positions.
GtkWidget* listRow(GtkWidget* list, int position) {
    GtkWidget* item = gtk_widget_get_first_child(list);
    for (int index = 0; index < position && item != nullptr; ++index) {
        item = gtk_widget_get_next_sibling(item);
    }
    return item;
}

// The button of a mapped popover under `root` whose label reads `title`, or none.
GtkWidget* popoverButton(GtkWidget* root, const std::string& title) {
    GtkWidget* popover = findWidget(root, [](GtkWidget* widget) {
        return GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget);
    });
    GtkWidget* label = popover == nullptr ? nullptr : findWidget(popover, [&](GtkWidget* widget) {
        return GTK_IS_LABEL(widget) && gtk_label_get_text(GTK_LABEL(widget)) == title;
    });
    return label == nullptr ? nullptr : gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
}

// A feature from the menu to its answer: the numbers typed into the fields (Enter after
// each), and what the result shows.
struct FeatureCase {
    // Serves as the test's name and as the start of its screenshots' names, so it must be unique
    // in its table and, as GoogleTest demands, hold only letters, digits and underscores.
    const char* name;
    unsigned menuRow;
    // One text for each field, in screen order. Their count also tells the test that the right
    // screen has opened.
    std::vector<std::string> entries;
    // Each is looked for on its own anywhere in the top layer's text, so their order does not
    // matter.
    std::vector<std::string> shown;
};

// GoogleTest finds this by the argument's type, so it must stay in the type's namespace; without
// it a failure would print the case as raw bytes.
void PrintTo(const FeatureCase& entry, std::ostream* out) {
    *out << entry.name;
}

class FeatureTest : public WindowTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(FeatureTest, AnswersThroughTheWindow) {
    const FeatureCase& feature = GetParam();
    openMenuRow(feature.menuRow);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == feature.entries.size(); }))
        << textOf(topLayer());
    capture(std::string(feature.name) + "-entry");
    const auto fields = entries();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        type(fields[index], feature.entries[index]);
        pressEnter(fields[index]);
    }
    for (const auto& text : feature.shown) {
        EXPECT_TRUE(showsEventually(text)) << text << " not in\n" << textOf(topLayer());
    }
    capture(std::string(feature.name) + "-result");
    expectLegibleCard(GTK_WIDGET(window->window()));
}

INSTANTIATE_TEST_SUITE_P(
    Features, FeatureTest,
    ::testing::Values(FeatureCase{"Check91", 0, {"91"}, {"91", "No", "7"}},
                      FeatureCase{"Check97", 0, {"97"}, {"97", "Yes"}},
                      FeatureCase{"Factorize12", 4, {"12"}, {"Count: 2", "2²", "3"}},
                      FeatureCase{"FactorizeHighest",
                                  4,
                                  {"18446744073709551615"},
                                  {"Count: 7", "641", "65537", "6700417"}},
                      FeatureCase{"List10To1", 1, {"10", "1"}, {"Count: 5", "1.", "5.", "7"}},
                      FeatureCase{"Next13", 2, {"13"}, {"17"}},
                      FeatureCase{"Previous100", 3, {"100"}, {"97"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each front of the entry rules answers with its alert, as a message dialog with "OK".
struct AlertCase {
    const char* name;
    unsigned menuRow;
    std::vector<std::string> entries;
    // Compared with the dialog's heading as a whole, not as a part of it.
    const char* title;
};

void PrintTo(const AlertCase& entry, std::ostream* out) {
    *out << entry.name;
}

class AlertTest : public WindowTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, ShowsTheCataloguesAlert) {
    const AlertCase& alert = GetParam();
    openMenuRow(alert.menuRow);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == alert.entries.size(); }));
    const auto fields = entries();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        type(fields[index], alert.entries[index]);
    }
    pressEnter(fields.back());
    GtkWidget* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (dialog = messageDialog()) != nullptr; }));
    EXPECT_STREQ(adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(dialog)), alert.title);
    EXPECT_STREQ(adw_message_dialog_get_response_label(ADW_MESSAGE_DIALOG(dialog), "0"), "OK");
    adw_message_dialog_response(ADW_MESSAGE_DIALOG(dialog), "0");
    EXPECT_TRUE(spinUntil([&] { return messageDialog() == nullptr; }));
    EXPECT_TRUE(spinUntil([&] {
        return !UIApplication::sharedApplication()
                    .keyWindow()
                    ->topmostViewController()
                    ->presentedViewController();
    }));
}

INSTANTIATE_TEST_SUITE_P(
    EntryRules, AlertTest,
    ::testing::Values(
        AlertCase{"NoNumber", 0, {""}, "Please enter your number"},
        AlertCase{"NoFirstNumber", 1, {"", ""}, "Please enter your first number"},
        AlertCase{"NoSecondNumber", 1, {"5", ""}, "Please enter your second number"},
        AlertCase{"Letters", 0, {"abc"}, "Please enter numbers only"},
        AlertCase{"NoPrimeAbove", 2, {"18446744073709551615"}, "Please enter a lower number"},
        AlertCase{"Zero", 0, {"0"}, "Please enter a positive number"},
        AlertCase{"NothingBelowOne", 3, {"1"}, "Please enter 2 or higher"},
        AlertCase{"SameTwice", 1, {"5", "5"}, "Same number entered twice"},
        AlertCase{
            "TooManyPrimes", 1, {"1", "18446744073709551615"}, "Please enter a smaller range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, RandomizeMakesAPrimeOfTheDigitsPicked) {
    openMenuRow(5);
    GtkWidget* picker = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        GtkWidget* found = nullptr;
        std::function<void(GtkWidget*)> search = [&](GtkWidget* widget) {
            if (GTK_IS_DROP_DOWN(widget)) {
                found = widget;
            }
            for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
                 child = gtk_widget_get_next_sibling(child)) {
                search(child);
            }
        };
        search(topLayer());
        picker = found;
        return picker != nullptr;
    }));
    GListModel* digits = gtk_drop_down_get_model(GTK_DROP_DOWN(picker));
    ASSERT_EQ(g_list_model_get_n_items(digits), 20U);
    EXPECT_STREQ(gtk_string_list_get_string(GTK_STRING_LIST(digits), 0), "1 digit");
    EXPECT_STREQ(gtk_string_list_get_string(GTK_STRING_LIST(digits), 19), "20 digits");
    gtk_drop_down_set_selected(GTK_DROP_DOWN(picker), 0);
    capture("Randomize-entry");
    ASSERT_TRUE(click("Create Random Prime"));
    ASSERT_TRUE(spinUntil([&] { return cardShown(); }));
    const std::string shown = textOf(topLayer());
    EXPECT_TRUE(
        shown.find("\n1\n") != std::string::npos || shown.find("\n2\n") != std::string::npos ||
        shown.find("\n3\n") != std::string::npos || shown.find("\n5\n") != std::string::npos ||
        shown.find("\n7\n") != std::string::npos)
        << shown;
    capture("Randomize-result");
    expectLegibleCard(GTK_WIDGET(window->window()));
}

TEST_F(WindowTest, ClosingTheWindowStopsAListStillSearching) {
    // Ten billion numbers at the top: many seconds of sieving, unless the search stops.
    ASSERT_TRUE(answer(1, {"18446744063709551615", "18446744073709551615"}));
    ASSERT_TRUE(spinUntil([&] { return DispatchQueue::unfinishedSerialWork() == 1; }));
    gtk_window_close(window->window());
    EXPECT_TRUE(harness.finishSerialWork()) << "the search stopped with the window";
    EXPECT_FALSE(harness.navigationController()->presentedViewController())
        << "and its partial list is never shown";
}

TEST_F(WindowTest, TheBottomOfTheLongestListIsReachedAtOnce) {
    ASSERT_TRUE(answer(1, {"1", "1000000000"}));
    // Counting the primes below 10^9 takes a moment on a busy machine.
    ASSERT_TRUE(spinUntilWithin([&] { return shows("Count: 50847535"); }, std::chrono::minutes(2)))
        << textOf(topLayer())
        << (messageDialog() ? adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(messageDialog()))
                            : "");
    GtkWidget* list = listView();
    ASSERT_NE(list, nullptr);
    // Rows are made for what is in view, and a few screens around it, never per row.
    int rows = 0;
    for (GtkWidget* row = gtk_widget_get_first_child(list); row != nullptr;
         row = gtk_widget_get_next_sibling(row)) {
        ++rows;
    }
    EXPECT_LT(rows, 400);
    ASSERT_TRUE(click("Bottom"));
    EXPECT_TRUE(showsEventually("999999937")) << textOf(topLayer());
    capture("List-bottom");
    ASSERT_TRUE(click("Top"));
    EXPECT_TRUE(showsEventually("1."));
}

TEST_F(WindowTest, CopyReachesTheDisplaysClipboard) {
    ASSERT_TRUE(answer(2, {"13"}));
    ASSERT_TRUE(showsEventually("17"));
    ASSERT_TRUE(click("Share"));
    ASSERT_TRUE(showsEventually("Save to a file"));
    capture("Share-sheet");
    ASSERT_TRUE(click("Copy"));
    const auto read = readClipboard();
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(read->find("17"), std::string::npos) << *read;
    EXPECT_EQ(read, desktop.pasteboard->string());
}

TEST_F(WindowTest, SaveWritesTheFileTheChooserNames) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quorvex-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    chosenSavePath = (folder / "primes.txt").string();
    ASSERT_TRUE(answer(1, {"1", "10"}));
    ASSERT_TRUE(showsEventually("Count: 5"));
    ASSERT_TRUE(click("Share"));
    ASSERT_TRUE(click("Save to a file"));
    ASSERT_TRUE(spinUntil([&] { return std::filesystem::exists(*chosenSavePath); }));
    ASSERT_EQ(suggestedSavePaths.size(), 1U);
    EXPECT_EQ(std::filesystem::path(suggestedSavePaths.front()).filename(),
              "quorvex-primes-1-10.txt");
    std::ifstream file(*chosenSavePath);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_NE(written.str().find("1, 2, 3, 5, 7"), std::string::npos) << written.str();
    EXPECT_EQ(written.str().back(), '\n');
    // Saving there again replaces the file whole: the chooser asked already.
    EXPECT_TRUE(
        spinUntil([&] { return messageDialog() == nullptr && button("Share") != nullptr; }));
    ASSERT_TRUE(click("Share"));
    ASSERT_TRUE(click("Save to a file"));
    EXPECT_TRUE(spinUntil([&] { return button("Save to a file") == nullptr; }));
    std::filesystem::remove_all(folder);
}

// The about menu, opened from its button in the header, and one of its items chosen.
class AboutMenuTest : public WindowTest {
protected:
    GtkWidget* moreButton() const {
        return findWidget(GTK_WIDGET(window->window()),
                          [](GtkWidget* widget) { return GTK_IS_MENU_BUTTON(widget); });
    }
    void chooseAboutItem(const std::string& title) {
        GtkWidget* more = moreButton();
        ASSERT_NE(more, nullptr);
        gtk_menu_button_popup(GTK_MENU_BUTTON(more));
        GtkWidget* choice = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (choice = popoverButton(more, title)) != nullptr; }))
            << title;
        clickWidget(choice);
    }
};

// The pointer opens the about menu over the window, and chooses an item.
TEST_F(AboutMenuTest, OpensUnderThePointer) {
    GtkWidget* more = moreButton();
    ASSERT_NE(more, nullptr);
    pointerClick(more, 1);
    GtkWidget* review = nullptr;
    ASSERT_TRUE(
        spinUntil([&] { return (review = popoverButton(more, "Leave a Review")) != nullptr; }));
    for (const char* item : {"More By Kestrane", "Email Me", "Tell a Friend", "Add to Siri"}) {
        EXPECT_NE(popoverButton(more, item), nullptr) << item;
    }
    capture("About-menu");
    ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_width(review) > 0; }));
    pointerClick(review, 1);
    EXPECT_TRUE(spinUntil([&] { return harness.services().urlOpening->opened.size() == 1; }));
    EXPECT_TRUE(spinUntil([&] { return popoverButton(more, "Leave a Review") == nullptr; }));
}

// The about menu's five items, each with what it leads to.
TEST_F(AboutMenuTest, OffersItsFiveItems) {
    auto& recording = harness.services();

    chooseAboutItem("Leave a Review");
    EXPECT_TRUE(spinUntil([&] { return recording.urlOpening->opened.size() == 1; }));
    chooseAboutItem("More By Kestrane");
    EXPECT_TRUE(spinUntil([&] { return recording.urlOpening->opened.size() == 2; }));

    chooseAboutItem("Email Me");
    ASSERT_TRUE(showsEventually("Subject:"));
    capture("About-email");
    ASSERT_TRUE(click("Send"));
    EXPECT_TRUE(spinUntil([&] { return recording.mail->sent.size() == 1; }));

    chooseAboutItem("Tell a Friend");
    ASSERT_TRUE(showsEventually("Save to a file"));
    ASSERT_TRUE(click("Cancel"));
    EXPECT_TRUE(spinUntil([&] { return button("Save to a file") == nullptr; }));

    chooseAboutItem("Add to Siri");
    ASSERT_TRUE(showsEventually("quorvex-gtk --continue-activity"));
    capture("About-voice-shortcut");
    ASSERT_TRUE(click("Done"));
    EXPECT_TRUE(spinUntil([&] { return !shows("quorvex-gtk --continue-activity"); }));
}

// The window's own mail service, with a stand-in for xdg-email on PATH: one that stays (a
// mail program in the foreground), one that finds no mail program (its status 3), one that
// fails. Each leaves the window drawing while it runs, and gives what the application shows.
struct MailCase {
    const char* name;
    const char* helper;
    // The composer's alert, or none when the message went.
    const char* alert;
    // The share sheet's notice, or none when the message went and the sheet closed; and
    // whether the sheet still offers Mail after it.
    const char* notice;
    bool mailStillOffered;
};

void PrintTo(const MailCase& entry, std::ostream* out) {
    *out << entry.name;
}

class MailTest : public AboutMenuTest, public ::testing::WithParamInterface<MailCase> {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        const auto helper = folder / "xdg-email";
        std::ofstream(helper) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"
                              << GetParam().helper << "\n";
        std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        ::setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
        AboutMenuTest::SetUp();
        PlatformServices services = platformServices();
        services.mail = desktop.mail;
        installPlatformServices(services);
        gtk_widget_add_tick_callback(
            GTK_WIDGET(window->window()),
            [](GtkWidget*, GdkFrameClock*, gpointer frames) -> gboolean {
                ++*static_cast<int*>(frames);
                return G_SOURCE_CONTINUE;
            },
            &frames, nullptr);
    }
    void TearDown() override {
        // The helper that stays is ended here, and waited for until the window reaped it.
        std::ifstream pidFile(folder / "xdg-email.pid");
        if (pid_t pid = 0; pidFile >> pid && pid > 0) {
            ::kill(pid, SIGTERM);
            EXPECT_TRUE(spinUntil([&] { return ::kill(pid, 0) != 0; }));
        }
        AboutMenuTest::TearDown();
        ::setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    // Frames the window draws while the helper runs: until `answered`, from its start.
    int framesWhileRunning(const std::function<bool()>& answered) {
        EXPECT_TRUE(spinUntil(
            [&] { return std::filesystem::exists(folder / "xdg-email.args") || answered(); }));
        const int before = frames;
        EXPECT_TRUE(spinUntil(answered));
        return frames - before;
    }
    std::string helperArguments() const {
        std::ifstream file(folder / "xdg-email.args");
        std::stringstream arguments;
        arguments << file.rdbuf();
        return arguments.str();
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quorvex-window-mail-" + std::to_string(::getpid()));
    std::string savedPath;
    int frames = 0;
};

TEST_P(MailTest, TheComposersMessage) {
    const MailCase& mail = GetParam();
    chooseAboutItem("Email Me");
    ASSERT_TRUE(showsEventually("Subject:"));
    ASSERT_TRUE(click("Send"));
    const auto answered = [&] { return !shows("Subject:") || messageDialog() != nullptr; };
    if (mail.alert == nullptr) {
        EXPECT_FALSE(gtk_widget_is_sensitive(button("Send"))) << "the message is on its way";
        EXPECT_GT(framesWhileRunning(answered), 5);
    }
    ASSERT_TRUE(spinUntil(answered));
    EXPECT_NE(helperArguments().find("Hi, I have a question about your app."), std::string::npos)
        << helperArguments();
    GtkWidget* dialog = nullptr;
    if (mail.alert != nullptr) {
        ASSERT_TRUE(spinUntil([&] { return (dialog = messageDialog()) != nullptr; }));
        EXPECT_STREQ(adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(dialog)), mail.alert);
    } else {
        EXPECT_EQ(messageDialog(), nullptr);
        EXPECT_TRUE(spinUntil([&] { return !cardShown(); }));
    }
}

TEST_P(MailTest, TheShareSheetsMail) {
    const MailCase& mail = GetParam();
    ASSERT_TRUE(answer(2, {"13"}));
    ASSERT_TRUE(showsEventually("17"));
    ASSERT_TRUE(click("Share"));
    ASSERT_TRUE(click("Mail"));
    const auto answered = [&] {
        return button("Save to a file") == nullptr || (mail.notice && shows(mail.notice));
    };
    if (mail.notice == nullptr) {
        EXPECT_FALSE(gtk_widget_is_sensitive(button("Copy"))) << "the text is on its way";
        EXPECT_GT(framesWhileRunning(answered), 5);
    }
    ASSERT_TRUE(spinUntil(answered)) << textOf(topLayer());
    EXPECT_NE(helperArguments().find("17"), std::string::npos) << helperArguments();
    if (mail.notice != nullptr) {
        capture(std::string("Share-mail-") + mail.name);
        EXPECT_EQ(button("Mail") != nullptr, mail.mailStillOffered);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, MailTest,
    ::testing::Values(
        MailCase{"Stays", "echo $$ > \"$0.pid\"\nexec sleep 60", nullptr, nullptr, true},
        MailCase{"NoMailProgram", "exit 3", "Email Not Sent",
                 "No mail program found. Copy the text, or save it to a file, instead.", false},
        MailCase{"Fails", "exit 1", "Email Not Sent",
                 "The mail program could not take the text. Copy it, or save it to a file, "
                 "instead.",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AQuickActionResetsToRandomizeWithAPrime) {
    openMenuRow(0);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == 1; }));
    // Performed while the Check screen is open with its field, so the action has to leave that
    // screen and not merely start from the menu.
    UIApplication::sharedApplication().performShortcutItem(
        std::make_shared<UIApplicationShortcutItem>("create-random-prime", "create-random-prime"));
    // The word comes from the digit choices, which belong to the Randomize screen.
    EXPECT_TRUE(showsEventually("digit")) << textOf(topLayer());
    capture("Quick-action");
}

TEST_F(WindowTest, CtrlCCopiesTheSelectedRow) {
    ASSERT_TRUE(answer(1, {"1", "10"}));
    ASSERT_TRUE(showsEventually("Count: 5"));
    GtkWidget* list = listView();
    ASSERT_NE(list, nullptr);
    // The user selects the fourth row, the prime 5.
    gtk_selection_model_select_item(gtk_list_view_get_model(GTK_LIST_VIEW(list)), 3, true);
    settle();
    window->copySelectedRow();
    EXPECT_TRUE(spinUntil([&] { return desktop.pasteboard->string() == "5"; }))
        << desktop.pasteboard->string().value_or("(nothing)");
}

// The pointer, as a user holds it: a click on a menu row opens its feature; a right-click on a
// result row opens the row's edit menu on it, and a click on its Copy puts the row's number on
// the display's clipboard and closes the menu.
TEST_F(WindowTest, ThePointerOpensAFeatureAndARowsMenu) {
    GtkWidget* menu = listView();
    ASSERT_NE(menu, nullptr);
    GtkWidget* listFeature = listRow(menu, 1);
    ASSERT_NE(listFeature, nullptr);
    ASSERT_NE(textOf(listFeature).find("List"), std::string::npos) << textOf(listFeature);
    pointerClick(listFeature, 1);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == 2; })) << textOf(topLayer());
    type(entries()[0], "1");
    type(entries()[1], "10");
    pressEnter(entries()[1]);
    ASSERT_TRUE(showsEventually("Count: 5"));
    GtkWidget* list = listView();
    ASSERT_NE(list, nullptr);
    GtkWidget* row = listRow(list, 3);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(textOf(row).find("5"), std::string::npos) << textOf(row);
    ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_width(row) > 0; })) << "laid out";
    pointerClick(row, 3);
    GtkWidget* copy = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (copy = popoverButton(row, "Copy")) != nullptr; }));
    capture("List-row-menu");
    pointerClick(copy, 1);
    const auto read = readClipboard();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read, "5");
    EXPECT_TRUE(spinUntil([&] { return popoverButton(row, "Copy") == nullptr; }));
    EXPECT_FALSE(UIApplication::sharedApplication().keyWindow()->presentedMenu().has_value());
}

// The layer a presented screen is shown in over the window, or none.
GtkRevealer* presentedLayer(GtkWidget* window) {
    GtkWidget* found = findWidget(window, [](GtkWidget* widget) {
        GtkWidget* child =
            GTK_IS_REVEALER(widget) ? gtk_revealer_get_child(GTK_REVEALER(widget)) : nullptr;
        return child != nullptr && gtk_widget_has_css_class(child, "qv-scrim");
    });
    return found != nullptr ? GTK_REVEALER(found) : nullptr;
}

// The still picture of a dismissed screen while it fades out, or none.
GtkWidget* fadingLayer(GtkWidget* window) {
    return findWidget(
        window, [](GtkWidget* widget) { return gtk_widget_has_css_class(widget, "qv-fading"); });
}

// The application launched as a user launches it: not in screenshot mode, which turns the
// toolkit's animations off, and GTK's with them.
class AnimatedWindowTest : public WindowTest {
protected:
    AnimatedWindowTest() {
        launchArguments = {"quorvex-gtk"};
        setGtkAnimations(true);
    }
    ~AnimatedWindowTest() override { setGtkAnimations(false); }
    static void setGtkAnimations(bool on) {
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", gboolean(on), nullptr);
    }
};

// A screen the application presents animated fades in; one it presents without animation (a
// quick action's result) is there at once.
TEST_F(AnimatedWindowTest, APresentedScreenFadesInOnlyWhenPresentedAnimated) {
    GtkWidget* root = GTK_WIDGET(window->window());
    ASSERT_TRUE(answer(2, {"13"}));
    GtkRevealer* layer = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (layer = presentedLayer(root)) != nullptr; }));
    EXPECT_TRUE(gtk_revealer_get_reveal_child(layer));
    EXPECT_FALSE(gtk_revealer_get_child_revealed(layer)) << "fading in";
    EXPECT_TRUE(spinUntil([&] { return gtk_revealer_get_child_revealed(layer); }));
    EXPECT_TRUE(shows("17"));
    ASSERT_TRUE(click("Done"));
    // Dismissed animated, the screen goes at once and a still picture of it fades out, which
    // takes neither the pointer nor the keyboard, and then goes too.
    ASSERT_TRUE(spinUntil([&] { return presentedLayer(root) == nullptr; }));
    GtkWidget* fading = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (fading = fadingLayer(root)) != nullptr; }));
    EXPECT_FALSE(gtk_widget_get_can_target(fading));
    EXPECT_FALSE(gtk_widget_get_can_focus(fading));
    EXPECT_FALSE(shows("17")) << "the picture holds no widgets of the screen";
    EXPECT_TRUE(spinUntil([&] { return fadingLayer(root) == nullptr; }));

    UIApplication::sharedApplication().performShortcutItem(
        std::make_shared<UIApplicationShortcutItem>("create-random-prime", "create-random-prime"));
    ASSERT_TRUE(spinUntil([&] { return (layer = presentedLayer(root)) != nullptr; }));
    EXPECT_TRUE(gtk_revealer_get_child_revealed(layer)) << "shown at once";
}

// Without animations (screenshot mode) a dismissed screen leaves no picture behind to fade.
TEST_F(WindowTest, ADismissedScreenGoesAtOnceWithoutAnimations) {
    GtkWidget* root = GTK_WIDGET(window->window());
    ASSERT_TRUE(answer(2, {"13"}));
    ASSERT_TRUE(spinUntil([&] { return presentedLayer(root) != nullptr; }));
    ASSERT_TRUE(click("Done"));
    ASSERT_TRUE(spinUntil([&] { return presentedLayer(root) == nullptr; }));
    EXPECT_EQ(fadingLayer(root), nullptr);
}

// Tab walks an input screen's controls in order, the entries first, then its buttons; Enter
// in the last entry answers.
TEST_F(WindowTest, TabWalksTheInputScreenAndEnterAnswers) {
    openMenuRow(1);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == 2; }));
    const auto fields = entries();
    GtkRoot* root = GTK_ROOT(window->window());
    const auto focusedIn = [root](GtkWidget* widget) {
        GtkWidget* focus = gtk_root_get_focus(root);
        return focus != nullptr && (focus == widget || gtk_widget_is_ancestor(focus, widget));
    };
    const auto tab = [&] {
        g_signal_emit_by_name(root, "move-focus", GTK_DIR_TAB_FORWARD);
        settle();
    };
    type(fields[0], "1");
    ASSERT_TRUE(focusedIn(fields[0]));
    tab();
    EXPECT_TRUE(focusedIn(fields[1]));
    tab();
    GtkWidget* focus = gtk_root_get_focus(root);
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(GTK_IS_BUTTON(focus) || gtk_widget_get_ancestor(focus, GTK_TYPE_BUTTON) != nullptr)
        << G_OBJECT_TYPE_NAME(focus);
    // The walk comes round to the first entry, every stop a control of the window.
    bool back = false;
    for (int step = 0; step < 20 && !back; ++step) {
        tab();
        back = focusedIn(fields[0]);
    }
    ASSERT_TRUE(back);
    tab();
    ASSERT_TRUE(focusedIn(fields[1]));
    type(fields[1], "10");
    // Enter goes to the focused text.
    GtkWidget* text = gtk_root_get_focus(root);
    ASSERT_TRUE(GTK_IS_TEXT(text));
    g_signal_emit_by_name(text, "activate");
    EXPECT_TRUE(showsEventually("Count: 5")) << textOf(topLayer());
}

// Text in each of the toolkit's colours reaches AA contrast on every background the theme in
// use puts text on, in light and dark style; a colour that reaches it already is kept, and a
// variant keeps the colour's hue (its strongest channel).
TEST_F(WindowTest, TextInEveryColourReachesAAOnTheThemesBackgrounds) {
    struct Colour {
        const char* name;
        UIColor color;
    };
    const std::vector<Colour> colours{{"green", UIColor::systemGreenColor()},
                                      {"purple", UIColor::systemPurpleColor()},
                                      {"teal", UIColor::systemTealColor()},
                                      {"blue", UIColor::systemBlueColor()},
                                      {"orange", UIColor::systemOrangeColor()},
                                      {"red", UIColor::systemRedColor()},
                                      {"gray", UIColor::systemGrayColor()},
                                      {"label", UIColor::labelColor()},
                                      {"secondary label", UIColor::secondaryLabelColor()}};
    AdwStyleManager* style = adw_style_manager_get_default();
    for (const bool dark : {false, true}) {
        adw_style_manager_set_color_scheme(style, dark ? ADW_COLOR_SCHEME_FORCE_DARK
                                                       : ADW_COLOR_SCHEME_FORCE_LIGHT);
        settle();
        GtkWidget* root = GTK_WIDGET(window->window());
        const UIUserInterfaceStyle interfaceStyle =
            dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight;
        const RGBColor window = themeColor(root, "window_bg_color", {0, 0, 0});
        std::vector<std::pair<const char*, RGBColor>> backgrounds{{"window", window}};
        for (const char* name : {"view_bg_color", "card_bg_color", "popover_bg_color",
                                 "dialog_bg_color", "headerbar_bg_color"}) {
            backgrounds.emplace_back(name, themeColor(root, name, window));
        }
        for (const Colour& colour : colours) {
            const RGBColor original = colour.color.resolvedColor(interfaceStyle);
            const RGBColor text = legibleTextColor(original, interfaceStyle);
            bool originalLegible = true;
            for (const auto& [name, background] : backgrounds) {
                SCOPED_TRACE(std::string(colour.name) + (dark ? " dark on " : " light on ") + name +
                             " " + hexOf(background) + ": " + hexOf(text));
                EXPECT_GE(contrastRatio(text, background), kMinimumTextContrast);
                originalLegible =
                    originalLegible && contrastRatio(original, background) >= kMinimumTextContrast;
            }
            const auto strongest = [](RGBColor color) {
                return std::max({std::pair(color.red, 0), std::pair(color.green, 1),
                                 std::pair(color.blue, 2)})
                    .second;
            };
            if (originalLegible) {
                EXPECT_EQ(text, original) << colour.name;
            } else if (original.red != original.green || original.green != original.blue) {
                EXPECT_EQ(strongest(text), strongest(original)) << colour.name;
            }
        }
    }
    adw_style_manager_set_color_scheme(style, ADW_COLOR_SCHEME_DEFAULT);
}

// White titles on each colour's fill reach AA contrast for large text, in light and dark
// style; a fill that reaches it already is kept, and a darker one keeps the colour's hue.
TEST(FillContrastTest, WhiteTitlesReachAAOnEveryFill) {
    const std::vector<std::pair<const char*, UIColor>> colours{
        {"green", UIColor::systemGreenColor()},   {"purple", UIColor::systemPurpleColor()},
        {"teal", UIColor::systemTealColor()},     {"blue", UIColor::systemBlueColor()},
        {"orange", UIColor::systemOrangeColor()}, {"red", UIColor::systemRedColor()}};
    const RGBColor white{255, 255, 255};
    for (const UIUserInterfaceStyle style : {UIUserInterfaceStyleLight, UIUserInterfaceStyleDark}) {
        for (const auto& [name, colour] : colours) {
            const RGBColor original = colour.resolvedColor(style);
            const RGBColor fill = legibleFillColor(original);
            SCOPED_TRACE(std::string(name) + " " + hexOf(original) + " -> " + hexOf(fill));
            EXPECT_GE(contrastRatio(white, fill), kMinimumLargeTextContrast);
            if (contrastRatio(white, original) >= kMinimumLargeTextContrast) {
                EXPECT_EQ(fill, original);
            } else {
                EXPECT_LT(contrastRatio(white, fill), kMinimumLargeTextContrast + 0.1)
                    << "no darker than it needs";
                const auto ratio = [](std::uint8_t part, std::uint8_t whole) {
                    return whole == 0 ? 0.0 : static_cast<double>(part) / whole;
                };
                EXPECT_NEAR(ratio(fill.green, fill.red), ratio(original.green, original.red), 0.05);
            }
        }
    }
}

// While a result is shown over the input screen, the focus is on the result, and Tab walks
// its controls only: the screen under the dimmed window is out of the keyboard's reach, as it
// is out of the pointer's.
TEST_F(WindowTest, TabStaysInThePresentedScreen) {
    ASSERT_TRUE(answer(2, {"13"}));
    ASSERT_TRUE(showsEventually("17"));
    GtkRoot* root = GTK_ROOT(window->window());
    GtkWidget* card = topLayer();
    ASSERT_NE(card, GTK_WIDGET(root));
    GtkWidget* first = gtk_root_get_focus(root);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(gtk_widget_is_ancestor(first, card))
        << "the focus comes with the card, from " << G_OBJECT_TYPE_NAME(first);
    std::set<GtkWidget*> stops;
    for (int step = 0; step < 12; ++step) {
        g_signal_emit_by_name(root, "move-focus", GTK_DIR_TAB_FORWARD);
        settle();
        GtkWidget* focus = gtk_root_get_focus(root);
        ASSERT_NE(focus, nullptr) << "step " << step;
        EXPECT_TRUE(gtk_widget_is_ancestor(focus, card))
            << G_OBJECT_TYPE_NAME(focus) << " at step " << step << " is under the card";
        stops.insert(focus);
    }
    EXPECT_GE(stops.size(), 2U) << "Share and Done at least";
}

// The window follows the system's dark style, the toolkit's colours with it.
TEST_F(WindowTest, FollowsTheDarkStyle) {
    AdwStyleManager* style = adw_style_manager_get_default();
    adw_style_manager_set_color_scheme(style, ADW_COLOR_SCHEME_FORCE_DARK);
    EXPECT_TRUE(spinUntil([&] {
        return UIApplication::sharedApplication().keyWindow()->userInterfaceStyle() ==
               UIUserInterfaceStyleDark;
    }));
    EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(window->window()), "qv-dark"));
    capture("Menu-dark");
    ASSERT_TRUE(answer(4, {"360"}));
    ASSERT_TRUE(showsEventually("Count: 3"));
    capture("Factorize-dark");
    expectLegibleCard(GTK_WIDGET(window->window()));
    adw_style_manager_set_color_scheme(style, ADW_COLOR_SCHEME_DEFAULT);
}

TEST_F(WindowTest, EscapeGoesBackAndTheMenuIsItsSize) {
    capture("Menu");
    openMenuRow(0);
    ASSERT_TRUE(spinUntil([&] { return entries().size() == 1; }));
    window->goBack();
    // Both are needed: no fields means the Check screen is gone, and "Randomize" means the menu is
    // back on top.
    EXPECT_TRUE(spinUntil([&] { return entries().empty() && shows("Randomize"); }));
}

} // namespace
} // namespace quorvex

namespace {

// A warning or a critical of GTK, libadwaita or GLib while the window runs is a fault of the
// test that was running: it fails, and the message is written as usual.
GLogWriterOutput failOnWarnings(GLogLevelFlags level, const GLogField* fields, gsize count,
                                gpointer data) {
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        std::string domain = "(no domain)";
        std::string message;
        for (gsize index = 0; index < count; ++index) {
            const std::string key = fields[index].key;
            const auto* value = static_cast<const char*>(fields[index].value);
            if (key == "GLIB_DOMAIN" && value != nullptr) {
                domain = value;
            } else if (key == "MESSAGE" && value != nullptr) {
                message = fields[index].length < 0
                              ? std::string(value)
                              : std::string(value, static_cast<std::size_t>(fields[index].length));
            }
        }
        ADD_FAILURE() << domain << " warned: " << message;
    }
    return g_log_writer_default(level, fields, count, data);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    g_log_set_writer_func(failOnWarnings, nullptr, nullptr);
    // The tests run without a session bus, so without the accessibility bus on it.
    g_setenv("GTK_A11Y", "none", false);
    adw_init();
    return RUN_ALL_TESTS();
}
