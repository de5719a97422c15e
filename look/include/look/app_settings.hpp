#pragma once

#include <string_view>

namespace quorvex {

// The application's own settings: its identity and the addresses it hands to the outside.
// They are the only configuration the application has; nothing is read from disk.

// Prefixes the type of the user activity that the voice shortcut continues.
inline constexpr std::string_view kBundleIdentifier = "example.quorvex.Quorvex";

// Shared with every result (behind two line feeds) and by "Tell a Friend".
inline constexpr std::string_view kStorePageAddress = "https://quorvex.example/app";

// The store page with the query that opens the review form.
inline constexpr std::string_view kReviewPageAddress =
    "https://quorvex.example/app?action=write-review";

// The maker's page of other applications.
inline constexpr std::string_view kDeveloperPageAddress = "https://quorvex.example/developer";

// The sole recipient of "Email Me".
inline constexpr std::string_view kContactEmailAddress = "hello@quorvex.example";

// Keys of the information dictionary that the launch fills.
inline constexpr std::string_view kBundleIdentifierKey = "CFBundleIdentifier";
inline constexpr std::string_view kBundleShortVersionKey = "CFBundleShortVersionString";

} // namespace quorvex
