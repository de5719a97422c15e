#pragma once

namespace quorvex {

// Adds the result screens to the interface file "Main", each under its class name with its
// views, layout, outlets and actions.
void registerResultScenes();

} // namespace quorvex
