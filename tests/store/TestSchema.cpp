// The schema the store's tests create databases from: the program's own db.dat.
#include "TestSchema.h"

#include "store/SchemaFile.h"

namespace almanest::test {

std::filesystem::path ShippedSchemaFile()
{
    // The shipped data folder sits beside the tests folder in the source tree; found from this file's path,
    // so the tests do not depend on the environment CTest passes.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" /
           kSchemaFileName;
}

SchemaLoader CountingSchemaLoader(int* loads)
{
    return [loads] {
        if (loads != nullptr) {
            ++*loads;
        }
        return ReadSchemaFile(ShippedSchemaFile());
    };
}

} // namespace almanest::test
