#pragma once
// Inside the library only (nothing here is exported): the link behind the
// exported functions, one per process. Its bus is the simulated programming
// device, made on first use from the process's environment (there is no
// programming-device driver on this platform); tests that link the static
// variant replace the link with one on a bus and clock of their own:
//   kelvolink::processLink() = kelvolink::Link(device, clock, 50);
#include "kelvolink/Link.h"

namespace kelvolink {

Link& processLink();

}  // namespace kelvolink
