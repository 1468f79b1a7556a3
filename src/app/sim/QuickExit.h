#pragma once
/// The runner's way out once its work is done and saved. Freeing the whole engine (every object, the
/// physics world, the parsed scene files) costs about as much as a short run itself, and a process that
/// ends gives all of it back anyway, so a finished run leaves without the teardown. Builds that check for
/// leaks keep the full teardown: there the exit is an ordinary return.

namespace orbit::sim {

/// True when the process may end without running destructors (not in a leak-checking build).
bool mayExitWithoutTeardown();

/// Flushes the standard streams and C files, then ends the process with `code` when
/// mayExitWithoutTeardown(); otherwise returns `code` for main to return. Call only after the
/// preferences are saved and every output file is closed or flushed.
int finishProcess(int code);

} // namespace orbit::sim
