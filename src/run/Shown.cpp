/*
 * The coroutine holds its own copy of the reference, which therefore outlives the wait.
 */
#include "run/Shown.h"

namespace orbit {

Routine ShowForSeconds(Ref<GameObject> notice, double seconds) {
    SetShown(notice, true);
    co_await WaitForSeconds{seconds};
    SetShown(notice, false);
}

} // namespace orbit
