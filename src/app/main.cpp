// The program's entry point: start-up and wiring of the libraries.
#include "platform/TimedateClockSetter.h"

#include <cstdio>
#include <memory>

int main()
{
    // The computer's clock is set through systemd's time service.
    almanest::InstallSystemClockSetter(std::make_shared<almanest::TimedateClockSetter>());
    std::puts("Almanest: the program has no window yet; nothing to start.");
    return 0;
}
