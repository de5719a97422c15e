#include "app/application_main.hpp"

#include "app/main_interface.hpp"
#include "look/app_settings.hpp"
#include "platform/ns_bundle.hpp"
#include "quorvex/version.hpp"

namespace quorvex {

namespace {

void prepareProcess(PlatformServices services) {
    installPlatformServices(std::move(services));
    registerMainInterface();
    NSBundle::mainBundle().setInfoDictionary({
        {std::string(kBundleIdentifierKey), std::string(kBundleIdentifier)},
        {std::string(kBundleShortVersionKey), std::string(kVersion)},
    });
}

} // namespace

LaunchedApplication launchApplication(std::vector<std::string> arguments, PlatformServices services,
                                      std::optional<UIApplicationLaunchOptions> options) {
    prepareProcess(std::move(services));
    LaunchedApplication launched;
    launched.delegate = std::make_shared<AppDelegate>();
    UIApplication& application = UIApplication::sharedApplication();
    launched.didFinishLaunching =
        application.launch(launched.delegate, std::move(arguments), std::move(options));
    launched.window = application.keyWindow();
    return launched;
}

int applicationMain(std::vector<std::string> arguments, PlatformServices services) {
    prepareProcess(std::move(services));
    return UIApplicationMain(std::move(arguments), [] { return std::make_shared<AppDelegate>(); });
}

} // namespace quorvex
