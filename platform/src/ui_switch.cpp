/*
 * Exposes the appearance proxy that is keyed by the switch class.
 */
#include "platform/ui_switch.hpp"

namespace quorvex {

UIAppearance& UISwitch::appearance() {
    return UIAppearance::proxy(typeid(UISwitch));
}

} // namespace quorvex
