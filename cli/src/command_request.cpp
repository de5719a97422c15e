/*
 * Turns the argument words into a request to run, a help or version text, or a usage error with
 * its exit status. parseCommandLine() builds a CLI11 application from the kCommands table, lets it
 * parse the words before the first "--", and then makes its own checks in a fixed order: the
 * command, stray words, unknown options, clashing formats, operands and the count of primes. CLI11
 * is told to keep words it does not know, so that the helpers here can name them and suggest a
 * command. List ends and numbers to answer pass through as text, to be judged later.
 */
#include "cli/command_request.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/command_entry.hpp"
#include "cli/shown_text.hpp"
#include "platform/terminal_text.hpp"
#include "quorvex/version.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>

namespace quorvex::cli {

namespace {

// Decides which positionals and which footer addOperands() gives a command: any amount of numbers,
// two range slots, or a single digit count.
enum class OperandShape { numbers, range, digitCount };

struct CommandInfo {
    CommandKind kind;
    const char* name;
    const char* description;
    OperandShape shape;
};

// The array size has to match the rows: a row too few would leave an entry with a null name, which
// the string comparisons below cannot take. The order matters as well, since nearestCommand()
// settles ties in favour of the earlier row.
constexpr std::array<CommandInfo, 6> kCommands{{
    {CommandKind::check, "check", "Tell whether each N is prime, or name its smallest divisor",
     OperandShape::numbers},
    {CommandKind::factorize, "factorize", "Write the prime factors of each N",
     OperandShape::numbers},
    {CommandKind::next, "next", "Find the smallest prime above each N", OperandShape::numbers},
    {CommandKind::previous, "previous", "Find the largest prime below each N",
     OperandShape::numbers},
    {CommandKind::list, "list", "List every prime from A (or 1) to B, both included",
     OperandShape::range},
    {CommandKind::random, "random", "Make random primes with D digits", OperandShape::digitCount},
}};

constexpr const char* kToolFooter =
    "\nN may be an expression such as 2^61-1 or 1e6. Without N, check, factorize, next and\n"
    "previous read their entries from standard input, several to a line. Put -- before\n"
    "entries that start with a dash. The number 1 counts as a prime.\n"
    "Exit status: 0 when every entry was answered, 1 when one was refused or output failed,\n"
    "2 on a usage error, 141 when the output was cut off by a closed pipe.\n"
    "\nWithout a command, on a terminal, quorvex opens its full-screen application, which\n"
    "takes these options, and nothing else:\n"
    "  --quick-action TYPE         start on Randomize with a random prime, as the desktop\n"
    "                              entry's quick action does (any TYPE acts alike)\n"
    "  --continue-activity TYPE    the same, continuing the activity TYPE that the About\n"
    "                              menu's voice shortcut shows\n"
    "  --quorvexScreenshots        screenshot mode: no animations, a still spinner\n"
    "\nRun 'quorvex COMMAND --help' for the options of a command, 'man quorvex' for more.";

constexpr const char* kNumbersFooter =
    "\nN is a whole number from 1 to 18446744073709551615 (previous: from 2), or an integer\n"
    "expression such as 2^61-1, 10**18 or 1e6 (+ - * ^ ** and parentheses). Without N, the\n"
    "entries are read from standard input, several to a line, separated by spaces or tabs.\n"
    "Put -- before entries that start with a dash.";

constexpr const char* kRangeFooter =
    "\nA and B are whole numbers or expressions from 1 to 18446744073709551615, in either\n"
    "order, not equal; with B alone, A is 1. The primes are written as they are found; the\n"
    "number 1 counts as a prime.";

// The limit of 20 is typed out here, while parseDigitCount() goes by kMaxRandomDigits, so a change
// to the constant has to be repeated in this text.
constexpr const char* kDigitCountFooter =
    "\nD is a digit count from 1 to 20; without D, 1 to 10 digits are chosen at random, anew\n"
    "for each prime.\n"
    "Draws come from the system's cryptographically secure random source.";

// The options every level accepts, bound to the same variables so that `quorvex --json
// check 5` and `quorvex check 5 --json` mean the same.
struct FormatFlags {
    bool json = false;
    bool plain = false;

    // CLI11 keeps references to the two flags, so this object must stay in place until parsing is
    // over.
    void addTo(CLI::App& app) {
        app.add_flag("-j,--json", json, "One JSON object per result (JSON Lines)");
        app.add_flag("-p,--plain", plain, "Plain 'N: answer' lines, for shell pipelines");
    }
};

// The operands of one command as CLI11 fills them.
struct CommandOperands {
    const CommandInfo* info = nullptr;
    // Not owned: the parent application holds its subcommands.
    CLI::App* app = nullptr;
    std::vector<std::string> numbers;
    std::array<std::string, 2> slots; // A and B, or D
    // Null where the command's shape has no such slot.
    std::array<CLI::Option*, 2> slotOptions{};

    // Gathers the operands in the order A, B. For `list 100` CLI11 fills the first slot, A, and
    // the result is one operand, which the range help then describes as B.
    std::vector<std::string> given() const {
        std::vector<std::string> operands = numbers;
        for (std::size_t index = 0; index < slots.size(); ++index) {
            // Asks whether the option was given and not whether its text is empty, so an operand
            // typed as an empty string still counts and is judged as an entry.
            if (slotOptions[index] != nullptr && slotOptions[index]->count() > 0) {
                operands.push_back(slots[index]);
            }
        }
        return operands;
    }
};

// No operand is marked as required, so a missing one does not stop CLI11: operandError() words
// that error for `list`, and the commands that take numbers can turn to standard input.
void addOperands(CommandOperands& command) {
    CLI::App& app = *command.app;
    switch (command.info->shape) {
    case OperandShape::numbers:
        app.add_option("N", command.numbers, "The numbers to answer")->type_name("");
        app.footer(kNumbersFooter);
        break;
    case OperandShape::range:
        command.slotOptions[0] =
            app.add_option("A", command.slots[0], "One end of the range (1 if left out)")
                ->type_name("");
        command.slotOptions[1] =
            app.add_option("B", command.slots[1], "The other end")->type_name("");
        app.footer(kRangeFooter);
        break;
    case OperandShape::digitCount:
        command.slotOptions[0] =
            app.add_option("D", command.slots[0], "The digit count")->type_name("");
        app.footer(kDigitCountFooter);
        break;
    }
}

// Subcommands share their parent's formatter, so setting the labels once covers every help page.
void useCommandWording(CLI::App& app) {
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("SUBCOMMANDS", "COMMANDS");
}

// The message can quote words from the command line, hence the escaping. The line feeds and the
// hint are added afterwards so that it acts on the message alone.
ParsedCommandLine usageError(const std::string& message) {
    ParsedCommandLine parsed;
    parsed.standardError =
        "quorvex: " + escapeForTerminal(message) + "\nTry 'quorvex --help' for more information.\n";
    parsed.exitStatus = kExitUsage;
    return parsed;
}

bool isCommand(std::string_view word) {
    return std::any_of(kCommands.begin(), kCommands.end(),
                       [&](const CommandInfo& info) { return word == info.name; });
}

// A lone dash is not an option, but -5 is; it passes as an operand only after "--", whose words
// skip this test.
bool looksLikeOption(std::string_view word) {
    return word.size() > 1 && word.starts_with('-');
}

// Edits (insert, delete, replace, swap two neighbours) that turn one word into the other.
std::size_t editDistance(std::string_view from, std::string_view to) {
    // cost[i][j] is the number of edits between the first i characters of `from` and the first j
    // of `to`. The extra row and column stand for the empty prefixes.
    std::vector<std::vector<std::size_t>> cost(from.size() + 1,
                                               std::vector<std::size_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i) {
        for (std::size_t j = 0; j <= to.size(); ++j) {
            if (i == 0 || j == 0) {
                // One of the two is 0 here, so the sum is the length of the other prefix: that
                // many inserts or deletes.
                cost[i][j] = i + j;
                continue;
            }
            const std::size_t replace = cost[i - 1][j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, replace});
            // Two swapped neighbours cost one edit instead of two: "ilst" is 1 away from "list",
            // because cost[2][2] comes from cost[0][0] + 1. The bounds on i and j keep the look
            // two steps back inside the table.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
                cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
            }
        }
    }
    return cost[from.size()][to.size()];
}

// The command a mistyped word most likely meant: one it begins, or one at most two edits away.
std::optional<std::string_view> nearestCommand(std::string_view word) {
    std::optional<std::string_view> nearest;
    // One more than the largest distance accepted, as the comparison below is strict.
    std::size_t nearestDistance = 3;
    for (const CommandInfo& info : kCommands) {
        const std::string_view name = info.name;
        // A prefix counts as distance 0, so "fac" finds factorize although six edits separate
        // them. One letter is not enough for that, and since every name has at least four letters
        // it is three or more edits from each and gets no suggestion.
        const std::size_t distance =
            word.size() >= 2 && name.starts_with(word) ? 0 : editDistance(word, name);
        if (distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// For "chek" this gives "'chek' is not a command; did you mean check?".
std::string notACommand(const std::string& word) {
    std::string message = "'" + word + "' is not a command";
    if (const std::optional<std::string_view> nearest = nearestCommand(word)) {
        message += "; did you mean " + std::string(*nearest) + "?";
    }
    return message;
}

// Why the words, in order, name no command: an unknown option, a word that is not a command,
// or nothing at all.
std::string missingCommand(std::span<const std::string> words) {
    // The first offending word is the one reported, and real command names are passed over.
    for (const std::string& word : words) {
        if (looksLikeOption(word)) {
            return "unknown option '" + word + "'";
        }
        if (!isCommand(word)) {
            return notACommand(word);
        }
    }
    // Reached with no words at all, or with nothing but command names.
    return "a command is required, such as 'quorvex check 97'";
}

std::optional<int> parseDigitCount(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The end check refuses trailing characters, as in "12x", which from_chars would otherwise
    // read as 12. Empty text, a leading plus or blank and a number too large for int fail as well.
    // Expressions are not taken here, unlike in the count of primes.
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > kMaxRandomDigits) {
        return std::nullopt;
    }
    return count;
}

// Checks what the command line itself can judge; entries are judged later, one by one, by
// the entry rules, so that a bad entry is an alert and not a usage error.
std::string operandError(CommandRequest& request) {
    // An empty string returned means no error. `list` does not read standard input, so having no
    // operand is an error for it.
    if (request.kind == CommandKind::list &&
        (request.operands.empty() || request.operands.size() > 2)) {
        return "list needs one or two numbers: [A] B";
    }
    if (request.kind == CommandKind::random && !request.operands.empty()) {
        if (request.operands.size() > 1) {
            return "random takes one digit count at most";
        }
        // A check with a side effect: the parsed digit count is stored in the request. Without an
        // operand it stays unset, and the random command then draws a length for each prime.
        request.digitCount = parseDigitCount(request.operands.front());
        if (!request.digitCount) {
            return "the digit count must be a whole number from 1 to " +
                   std::to_string(kMaxRandomDigits) + ", not '" + request.operands.front() + "'";
        }
    }
    return {};
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string> arguments) {
    // Everything after the first "--" is an operand, whatever it looks like, and a second "--" is
    // one too. The split comes before CLI11 runs, so `quorvex -- check 5` names no command and is
    // a usage error.
    const auto marker = std::find(arguments.begin(), arguments.end(), std::string("--"));
    const std::vector<std::string> trailing(marker == arguments.end() ? marker : marker + 1,
                                            arguments.end());
    const std::span<const std::string> words(arguments.begin(), marker);

    CLI::App app{"Quorvex - Prime Numbers: primality, factors, ranges and random primes.",
                 "quorvex"};
    useCommandWording(app);
    app.set_version_flag("-V,--version", std::string("quorvex ") + kVersion,
                         "Print the version and exit");
    // Words CLI11 does not know are judged below, so that the error can name them.
    app.allow_extras();
    FormatFlags format;
    format.addTo(app);
    bool countOnly = false;
    // Kept as text so that parseCommandEntry() can read it, which lets -n take expressions such as
    // 1e3.
    std::string randomCount;
    const CLI::Option* randomCountOption = nullptr;
    unsigned threads = 0;
    // CLI11 holds references to the strings inside these elements, so they must not move after
    // addOperands(); a fixed array guarantees that, where a growing vector would not.
    std::array<CommandOperands, kCommands.size()> commands;
    for (std::size_t index = 0; index < kCommands.size(); ++index) {
        CommandOperands& command = commands[index];
        command.info = &kCommands[index];
        command.app = app.add_subcommand(command.info->name, command.info->description);
        command.app->group("Commands");
        // Unknown words after the command stay with the subcommand and those before it with `app`,
        // which is how the two are told apart below.
        command.app->allow_extras();
        format.addTo(*command.app);
        if (command.info->kind == CommandKind::list) {
            command.app->add_flag("-c,--count", countOnly, "Print only the number of primes");
            // The range check refuses 0, so 0 in `threads` can only mean that the option was not
            // given.
            command.app->add_option("-t,--threads", threads, "Threads to use (default: every core)")
                ->type_name("N")
                ->check(CLI::Range(1U, kMaxThreads));
        }
        if (command.info->kind == CommandKind::random) {
            randomCountOption =
                command.app->add_option("-n,--number", randomCount, "How many primes to make (1)")
                    ->type_name("COUNT");
        }
        addOperands(command);
    }
    app.footer(kToolFooter);

    // Help and version requests arrive as exceptions derived from CLI::ParseError, so their
    // handlers have to stand before the general one, or both would end as usage errors.
    try {
        // CLI11 takes the arguments in reverse order, and pops what it parses.
        std::vector<std::string> consumed(words.rbegin(), words.rend());
        app.parse(consumed);
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine parsed;
        // CLI11 passes this on to the chosen subcommand, so `quorvex list --help` prints the help
        // of `list`.
        parsed.standardOutput = app.help();
        return parsed;
    } catch (const CLI::CallForVersion&) {
        ParsedCommandLine parsed;
        parsed.standardOutput = std::string("quorvex ") + kVersion + "\n";
        return parsed;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    const auto chosen =
        std::find_if(commands.begin(), commands.end(),
                     [](const CommandOperands& command) { return command.app->parsed(); });
    if (chosen == commands.end()) {
        return usageError(missingCommand(app.remaining()));
    }
    // A word before the command is an unknown option or a mistyped command; after it, an
    // unknown option of the command or an operand.
    if (const std::vector<std::string> before = app.remaining(); !before.empty()) {
        return usageError(missingCommand(before));
    }
    const std::vector<std::string> extras = chosen->app->remaining();
    // Only words that look like options are errors here. For `list 1 5 9` the extra 9 goes on to
    // the operands, where operandError() finds one too many.
    if (const auto option = std::find_if(extras.begin(), extras.end(), looksLikeOption);
        option != extras.end()) {
        return usageError("unknown option '" + *option + "' for " + chosen->info->name);
    }
    // Checked after parsing because the flags can come from different levels, as in `quorvex
    // --json check 5 --plain`.
    if (format.json && format.plain) {
        return usageError("--json and --plain cannot be used together");
    }
    CommandRequest request;
    request.kind = chosen->info->kind;
    // The three sources are joined in the order typed: slots and numbers, extras, then the words
    // after "--". `previous 10 -- -5` gives 10 and -5, and the second is refused later as an
    // entry.
    request.operands = chosen->given();
    request.operands.insert(request.operands.end(), extras.begin(), extras.end());
    request.operands.insert(request.operands.end(), trailing.begin(), trailing.end());
    if (std::string error = operandError(request); !error.empty()) {
        return usageError(error);
    }
    // Given empty, the count is as wrong as any other word that is not a number.
    if (randomCountOption != nullptr && randomCountOption->count() > 0) {
        const CommandEntry count = parseCommandEntry(randomCount);
        // Zero needs its own test, since an expression such as 1-1 evaluates to 0 without failing.
        if (!count.result.ok() || count.result.number() == 0) {
            return usageError("the count of primes must be a whole number from 1 up, not '" +
                              randomCount + "'");
        }
        request.count = count.result.number();
    }
    request.format = format.json    ? OutputFormat::json
                     : format.plain ? OutputFormat::plain
                                    : OutputFormat::sentence;
    // Only `list` binds this and the thread count, so other commands pass on false and 0.
    request.countOnly = countOnly;
    request.threads = threads;
    ParsedCommandLine parsed;
    // The one path that sets a request; help, version and usage errors return before it.
    parsed.request = std::move(request);
    return parsed;
}

} // namespace quorvex::cli
