#pragma once

namespace quorvex {

// Adds the input screens to the interface file "Main", each under its class name with its
// views, layout, outlets and actions.
void registerInputScenes();

} // namespace quorvex
