#include "run/Swing.h"

namespace orbit {

ORBIT_REGISTER_COMPONENT(Swing);

} // namespace orbit
