#pragma once

namespace quorvex::cli {

// Makes Ctrl-C end the process at once, the usual way (killed by SIGINT, which a shell
// reports as status 130), after wiping a progress line that is showing. Leaves SIGINT
// alone when the process was started with it ignored, as background jobs are.
void installInterruptHandler();

// Tells the handler whether a progress line is on standard error's terminal.
void setProgressLineShown(bool shown) noexcept;

} // namespace quorvex::cli
