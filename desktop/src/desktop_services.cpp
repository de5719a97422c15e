/*
 * Implements the platform services with GTK, GLib and POSIX calls, and bundles them for the
 * application to take at launch. Mail runs in a helper process whose end races a timer on GLib's
 * main loop, and one shared watch lets the first of the two answer. Saving gathers the text in
 * memory and touches the disk only at the end, where one path creates a new file and the other
 * replaces an old one. Failed saves come back as a FileSaving with a readable problem rather than
 * as an exception. The GTK application is held as a plain pointer and may be null.
 */
#include "desktop/desktop_services.hpp"

#include "platform/dispatch_queue.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvex {

namespace {

// Exit status of xdg-email when no program could take the message.
constexpr int kNoMailProgramStatus = 3;
// How long xdg-email is watched before it counts as having handed the message over.
constexpr guint kMailHandOverBoundMs = 1500;

// Keeps its own copy of the last text it put on the clipboard, since GTK reads the clipboard
// asynchronously while string() must answer at once. What another program copies later is
// therefore not seen here, and before the first successful setString there is no value.
class ClipboardPasteboard final : public PasteboardService {
public:
    bool setString(const std::string& text) override {
        GdkDisplay* display = gdk_display_get_default();
        // With no display the remembered text stays as it was, so string() never reports text that
        // did not reach a clipboard.
        if (display == nullptr) {
            return false;
        }
        gdk_clipboard_set_text(gdk_display_get_clipboard(display), text.c_str());
        text_ = text;
        return true;
    }
    std::optional<std::string> string() const override { return text_; }

private:
    std::optional<std::string> text_;
};

class DesktopURLOpening final : public URLOpeningService {
public:
    explicit DesktopURLOpening(GtkApplication* application) : application_(application) {}
    bool openURL(const std::string& url) override {
        GtkWindow* parent =
            application_ != nullptr ? gtk_application_get_active_window(application_) : nullptr;
        // The parent may be null, with no application or no active window. The call returns before
        // the address is opened, so the answer means the request was made, not that a program
        // showed the address.
        gtk_show_uri(parent, url.c_str(), GDK_CURRENT_TIME);
        return true;
    }

private:
    GtkApplication* application_;
};

// Hands the message to xdg-email, which passes it to the mail program and ends at once, or
// says at once (its status 3) that it found none. One still running after the bound is the
// mail program busy with the message in the foreground: it counts as sent, and goes on in a
// session of its own, so it outlives the window and keeps out of its terminal's signals. The
// answer comes as a main-queue block, so the window keeps drawing while the helper runs.
class XdgEmail final : public MailService {
public:
    // Looks only for the helper on the PATH. Whether a mail program stands behind it is learned
    // later, from the helper's exit status in sendMail.
    bool canSendMail() const override {
        const std::unique_ptr<char, decltype(&g_free)> program(g_find_program_in_path("xdg-email"),
                                                               g_free);
        return program != nullptr;
    }

    void sendMail(const MailMessage& message, std::function<void(MailSending)> ended) override {
        const auto watch = std::make_shared<HelperWatch>(std::move(ended));
        // Recipients go last on the helper's command line as bare arguments, so one such as
        // "--help" would be read as an option. One such recipient fails the whole message before
        // any process starts.
        const bool optionLike =
            std::any_of(message.recipients.begin(), message.recipients.end(),
                        [](const std::string& recipient) { return recipient.starts_with('-'); });
        if (optionLike) {
            watch->answer(MailSending::failed);
            return;
        }
        GSubprocess* helper = start(message);
        if (helper == nullptr) {
            watch->answer(MailSending::noMailProgram);
            return;
        }
        // The timer and the wait below each own a heap-allocated shared_ptr to the watch, so it
        // lives until both are done, whichever comes first. A helper ending with 0 after 200 ms
        // cancels the timer and answers sent; one still running at 1500 ms is answered as sent,
        // and its later status changes nothing.
        watch->bound = g_timeout_add_full(
            G_PRIORITY_DEFAULT, kMailHandOverBoundMs,
            [](gpointer data) {
                auto& held = *static_cast<std::shared_ptr<HelperWatch>*>(data);
                // Cleared first because returning G_SOURCE_REMOVE already removes this source;
                // otherwise answer() would remove it too.
                held->bound = 0;
                held->answer(MailSending::sent);
                return G_SOURCE_REMOVE;
            },
            new std::shared_ptr<HelperWatch>(watch),
            [](gpointer data) { delete static_cast<std::shared_ptr<HelperWatch>*>(data); });
        // The wait goes on after the bound, so the helper is reaped whenever it ends.
        g_subprocess_wait_async(
            helper, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                const std::unique_ptr<std::shared_ptr<HelperWatch>> held(
                    static_cast<std::shared_ptr<HelperWatch>*>(data));
                GSubprocess* ending = G_SUBPROCESS(source);
                const bool exited = g_subprocess_wait_finish(ending, result, nullptr) &&
                                    g_subprocess_get_if_exited(ending);
                // A helper ended by a signal has no exit status, so -1 stands in and falls through
                // to failed.
                const int status = exited ? g_subprocess_get_exit_status(ending) : -1;
                (*held)->answer(status == 0                      ? MailSending::sent
                                : status == kNoMailProgramStatus ? MailSending::noMailProgram
                                                                 : MailSending::failed);
                // Releases the reference that start() returned, held until now so the wait had its
                // process.
                g_object_unref(ending);
            },
            new std::shared_ptr<HelperWatch>(watch));
    }

private:
    // One message's helper: the first of its end and the bound answers.
    struct HelperWatch {
        explicit HelperWatch(std::function<void(MailSending)> ended) : ended(std::move(ended)) {}
        // Answers at most once: an empty callback marks the watch as answered. A pending timer is
        // removed here, which also frees the timer's share of the watch.
        void answer(MailSending::Outcome outcome) {
            if (!ended) {
                return;
            }
            if (bound != 0) {
                g_source_remove(bound);
                bound = 0;
            }
            DispatchQueue::main().asyncBlock(
                [ended = std::move(ended), outcome] { ended(MailSending{outcome}); });
            // A moved-from std::function is in an unspecified state, so it is emptied explicitly
            // for the check above to hold.
            ended = nullptr;
        }
        std::function<void(MailSending)> ended;
        guint bound = 0;
    };

    // The helper from an argument vector, its output and input on /dev/null; null when it
    // could not be started.
    static GSubprocess* start(const MailMessage& message) {
        // No shell is involved, so quotes and line feeds in the subject or body need no escaping.
        // Both follow their option and are taken as its value even when they begin with a dash.
        std::vector<std::string> arguments{"xdg-email",     "--utf8", "--subject",
                                           message.subject, "--body", message.body};
        arguments.insert(arguments.end(), message.recipients.begin(), message.recipients.end());
        // These pointers borrow from the strings in arguments, which must not change or go away
        // before the spawn below.
        std::vector<const char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(GSubprocessFlags(
            G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE));
        g_subprocess_launcher_set_stdin_file_path(launcher, "/dev/null");
        // Runs in the child between fork and exec, where only async-signal-safe calls such as
        // setsid are allowed.
        g_subprocess_launcher_set_child_setup(
            launcher, [](gpointer) { ::setsid(); }, nullptr, nullptr);
        GSubprocess* helper = g_subprocess_launcher_spawnv(launcher, argv.data(), nullptr);
        g_object_unref(launcher);
        return helper;
    }
};

// A relative path is resolved against the current folder at the time of saving, so results and
// messages carry the full path.
std::string absolutePath(const std::string& path) {
    if (g_path_is_absolute(path.c_str())) {
        return path;
    }
    const std::unique_ptr<char, decltype(&g_free)> here(g_get_current_dir(), g_free);
    const std::unique_ptr<char, decltype(&g_free)> joined(
        g_build_filename(here.get(), path.c_str(), nullptr), g_free);
    return joined.get();
}

FileSaving failure(const std::string& path, const std::string& problem) {
    FileSaving saving;
    saving.outcome = FileSaving::failed;
    saving.path = path;
    saving.problem = problem;
    return saving;
}

// ENOENT can name the folder because the saving calls create the file themselves: what is missing
// is then a folder on the way.
std::string reason(int error) {
    switch (error) {
    case ENOENT:
        return "the folder does not exist";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
        return "the disk is full";
    default:
        return std::strerror(error);
    }
}

class DesktopFileSaving final : public FileSavingService {
public:
    std::string suggestedPath(const std::string& fileName) override {
        // GLib owns this string, which is null when no documents folder is configured. A
        // configured folder that no longer exists also falls back to the home folder.
        const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
        const std::string folder =
            documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR) ? documents
                                                                               : g_get_home_dir();
        const std::unique_ptr<char, decltype(&g_free)> path(
            g_build_filename(folder.c_str(), fileName.c_str(), nullptr), g_free);
        return path.get();
    }
    // The text is gathered whole and written at the end.
    FileSavingStart startSaving(const std::string& path, bool replace) override {
        return {std::make_unique<GatheredFile>(path, replace), {}};
    }

private:
    // Nothing reaches the disk before finish(), so a writer dropped early leaves no file, and an
    // occupied path is reported only then.
    class GatheredFile final : public FileWriting {
    public:
        GatheredFile(std::string path, bool replace) : path_(std::move(path)), replace_(replace) {}
        bool append(std::string_view text) override {
            text_ += text;
            return true;
        }
        FileSaving finish() override { return saveTextFile(text_, path_, replace_); }

    private:
        std::string path_;
        bool replace_;
        std::string text_;
    };
};

// The cookie is the whole state: 0 means nothing is inhibited. GTK also returns 0 when the request
// fails, so a later request tries again.
class SessionInhibitor final : public DisplaySleepService {
public:
    explicit SessionInhibitor(GtkApplication* application) : application_(application) {}
    void setSleepInhibited(bool inhibited) override {
        // Repeated requests are ignored, as a second inhibit would overwrite the first cookie and
        // leave that one impossible to release.
        if (application_ == nullptr || inhibited == (cookie_ != 0)) {
            return;
        }
        if (inhibited) {
            cookie_ = gtk_application_inhibit(application_,
                                              gtk_application_get_active_window(application_),
                                              GTK_APPLICATION_INHIBIT_IDLE, "Calculating");
        } else {
            gtk_application_uninhibit(application_, cookie_);
            cookie_ = 0;
        }
    }

private:
    GtkApplication* application_;
    guint cookie_ = 0;
};

// One write may take only part of the bytes: of 10,000 it might take 4,096, and the next call then
// starts at offset 4,096 with 5,904 left. An interrupted call is repeated.
bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

FileSaving saveNew(const std::string& bytes, const std::string& path) {
    // O_EXCL makes the check and the creation one step, so a file appearing in between is never
    // overwritten. The mode 0666 is narrowed by the user's umask.
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int error = errno;
        struct stat found {};
        // lstat looks at the link itself, so even a link to nothing counts as existing. If the
        // entry vanished since the open, the save is reported as failed instead.
        if (error == EEXIST && ::lstat(path.c_str(), &found) == 0) {
            FileSaving saving;
            saving.outcome = FileSaving::exists;
            saving.path = path;
            saving.isSymbolicLink = S_ISLNK(found.st_mode);
            return saving;
        }
        return failure(path, "Could not save " + path + ": " + reason(error));
    }
    const bool wrote = writeAll(descriptor, bytes);
    // Kept before close can overwrite it.
    const int error = errno;
    // close comes first in the condition so the descriptor is released even after a failed write,
    // and because some file systems report a write error only there. The unlink then removes the
    // partial file, which this call itself created.
    if (::close(descriptor) != 0 || !wrote) {
        ::unlink(path.c_str());
        return failure(path, "Could not save " + path + ": " + reason(wrote ? errno : error));
    }
    FileSaving saving;
    saving.outcome = FileSaving::saved;
    saving.path = path;
    return saving;
}

// The replacement is written to a temporary file beside the old one and renamed over it
// (GLib's replace), so a link at the path is replaced rather than followed.
FileSaving saveReplacing(const std::string& bytes, const std::string& path) {
    struct stat found {};
    // Folders, devices and sockets are refused. A path where nothing exists passes, and the file
    // is simply created.
    if (::lstat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) {
        return failure(path, "Could not save " + path + ": it is not a file");
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    // The null etag skips GLib's check for changes made to the old file meanwhile, and no backup
    // copy is kept.
    const bool saved =
        g_file_replace_contents(file, bytes.data(), bytes.size(), nullptr, false,
                                G_FILE_CREATE_REPLACE_DESTINATION, nullptr, nullptr, &error);
    g_object_unref(file);
    if (!saved) {
        const std::string problem = "Could not save " + path + ": " + error->message;
        g_error_free(error);
        return failure(path, problem);
    }
    FileSaving saving;
    saving.outcome = FileSaving::saved;
    saving.path = path;
    return saving;
}

} // namespace

// The line feed is added only where missing: "a" becomes "a\n", "a\n" stays, and empty text
// becomes a single line feed. Without replace, an occupied path gives the exists outcome and is
// left untouched, so the caller can ask and call again with replace set.
FileSaving saveTextFile(const std::string& text, const std::string& path, bool replace) {
    std::string bytes = text;
    if (bytes.empty() || bytes.back() != '\n') {
        bytes += '\n';
    }
    const std::string absolute = absolutePath(path);
    return replace ? saveReplacing(bytes, absolute) : saveNew(bytes, absolute);
}

// The address and sleep services keep the application pointer without taking a reference, so the
// application must outlive them. With null, addresses open without a parent window and sleep
// requests do nothing.
PlatformServices makeDesktopServices(GtkApplication* application) {
    return PlatformServices{std::make_shared<ClipboardPasteboard>(),
                            std::make_shared<DesktopURLOpening>(application),
                            std::make_shared<XdgEmail>(), std::make_shared<DesktopFileSaving>(),
                            std::make_shared<SessionInhibitor>(application)};
}

} // namespace quorvex
