// The program's steady clock.
#include "platform/Clock.h"

namespace ravo {

TClock& SystemClock() {
  static TSteadyClock clock;
  return clock;
}

}  // namespace ravo
