// The schema the store's tests create databases from: the program's own db.dat.
#include "store/TestSchema.h"

#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"

namespace almanest::test {

std::filesystem::path ShippedSchemaFile()
{
    return test::ShippedAssetPath(kSchemaFileName);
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
