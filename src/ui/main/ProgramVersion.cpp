// The installed version, recorded.
#include "ui/main/ProgramVersion.h"

#include "AlmanestVersion.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/RegistryStore.h"

namespace almanest {

// Writes the version constant under the current user's root of the registry file and hands back
// the result of that write.
bool RecordInstalledVersion()
{
    return RegistryStore(g_RegistryFile)
        .WriteString(RegistryRoot::CurrentUser, kProgramRegistryKey, "Version", kAlmanestVersion);
}

} // namespace almanest
