// The program's version and where the update check finds the installed one.
#include "ui/main/ProgramVersion.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/RegistryStore.h"

namespace almanest {

bool RecordInstalledVersion()
{
    return RegistryStore(g_RegistryFile)
        .WriteString(RegistryRoot::CurrentUser, kProgramRegistryKey, "Version", kProgramVersion);
}

} // namespace almanest
