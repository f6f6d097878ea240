// Writing group placements back to rmdTree.
#include "store/reminders/GroupPlacement.h"

#include "store/database/SqlTransaction.h"

namespace almanest {

// Runs one prepared UPDATE per placement inside a single transaction. The number of changed rows
// is not looked at, so an ID without a row is passed over, and no observer is told from here.
void SaveGroupPlacements(TRemindDB& db, const std::vector<GroupPlacement>& placements)
{
    SqlConnection& connection = db.WritableDatabase();
    SqlTransaction transaction(connection);
    auto update = connection.Prepare("UPDATE rmdTree SET Parent = ?, Level = ?, SortID = ? WHERE ID = ?");
    for (const GroupPlacement& placement : placements) {
        update.Bind(1, placement.Parent)
            .Bind(2, placement.Level)
            .Bind(3, placement.SortID)
            .Bind(4, placement.ID);
        update.Run();
        // The engine takes new bindings only once a statement that has run is reset.
        update.Reset();
    }
    transaction.Commit();
}

} // namespace almanest
