// The group rows of the open database (table rmdTree).
#include "store/reminders/GroupRows.h"

#include "foundation/text/StringRoutines.h"
#include "store/database/SqlError.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDBError.h"

#include <algorithm>
#include <unordered_set>

namespace almanest {
namespace {

// Moves groups between TRemindType records and rmdTree rows, with values bound to statements
// prepared afresh in each call. The changing methods ask for the writable connection first, so a
// read-only database refuses before a row is touched. They tell the observers last, so a call that
// throws on the way announces nothing. A caption lookup that finds no group yields 0, which the
// search for a free caption takes as its sign to stop.
constexpr char kNewGroupCaption[] = "新群组";

} // namespace

bool TGroupRows::GroupExists(int32_t id)
{
    auto select = session_.Connection().Prepare("SELECT 1 FROM rmdTree WHERE ID = ?");
    select.Bind(1, id);
    return select.Step();
}

void TGroupRows::ReadGroup(int32_t id, TRemindType& group)
{
    auto select = session_.Connection().Prepare(
        "SELECT Caption, Parent, Level, ImageIndex, Password, SortID FROM rmdTree WHERE ID = ?");
    select.Bind(1, id);
    // Thrown before any field is assigned, so the caller's record keeps its old content when the
    // group is missing.
    if (!select.Step()) {
        throw ERemindDBError(SRecordNotFound);
    }
    group.ID = id;
    group.Caption = select.ReadText(0);
    group.Parent = static_cast<int32_t>(select.ReadInteger(1));
    group.Level = static_cast<int32_t>(select.ReadInteger(2));
    group.ImageIndex = static_cast<int32_t>(select.ReadInteger(3));
    group.Password = select.ReadText(4);
    group.SortID = static_cast<int32_t>(select.ReadInteger(5));
}

int32_t TGroupRows::GroupIdByCaption(const std::string& caption)
{
    // Captions may repeat; ordering by ID makes the lowest ID the answer.
    auto select =
        session_.Connection().Prepare("SELECT ID FROM rmdTree WHERE Caption = ? ORDER BY ID LIMIT 1");
    select.Bind(1, caption);
    return select.Step() ? static_cast<int32_t>(select.ReadInteger(0)) : 0;
}

int32_t TGroupRows::AddGroup(const TRemindType& group)
{
    SqlConnection& db = session_.WritableConnection();
    if (GroupExists(group.ID)) {
        throw ERemindDBError(SDuplicateRecordId);
    }
    // The ID column is left out, so the engine picks the new ID; group.ID serves only the check
    // above.
    db.Prepare("INSERT INTO rmdTree (Caption, Parent, Level, ImageIndex, Password, SortID) VALUES (?, ?, ?, "
               "?, ?, ?)")
        .Bind(1, group.Caption)
        .Bind(2, group.Parent)
        .Bind(3, group.Level)
        .Bind(4, group.ImageIndex)
        .Bind(5, group.Password)
        .Bind(6, group.SortID)
        .Run();
    // Read before the observers run, because another insert on this connection would replace the
    // value.
    const auto id = static_cast<int32_t>(db.LastInsertId());
    observers_.GroupsChanged();
    return id;
}

void TGroupRows::UpdateGroup(const TRemindType& group, bool withPassword)
{
    SqlConnection& db = session_.WritableConnection();
    const std::string sql = withPassword
                                ? "UPDATE rmdTree SET Caption = ?, Parent = ?, Level = ?, ImageIndex = ?, "
                                  "SortID = ?, Password = ? WHERE ID = ?"
                                : "UPDATE rmdTree SET Caption = ?, Parent = ?, Level = ?, ImageIndex = ?, "
                                  "SortID = ? WHERE ID = ?";
    auto update = db.Prepare(sql);
    update.Bind(1, group.Caption).Bind(2, group.Parent).Bind(3, group.Level).Bind(4, group.ImageIndex);
    update.Bind(5, group.SortID);
    // The password is optional in the middle of the list: with it, it takes slot 6 and the ID slot
    // 7; without it, the ID takes slot 6.
    int next = 6;
    if (withPassword) {
        update.Bind(next++, group.Password);
    }
    update.Bind(next, group.ID).Run();
    // The engine counts matched rows even when their values stay the same, so 0 means that no
    // group has this ID.
    if (db.Changes() == 0) {
        throw ERemindDBError(SRecordNotFound);
    }
    observers_.GroupsChanged();
}

// Gaps are filled: with numbers 1 and 3 in use, the caption gets 2. Nothing is stored or reserved,
// so a second call before the group is added gives the same caption.
void TGroupRows::UniqueGroupCaption(TRemindType& group)
{
    for (int number = 1;; ++number) {
        std::string candidate = kNewGroupCaption + std::to_string(number);
        if (GroupIdByCaption(candidate) == 0) {
            group.Caption = std::move(candidate);
            return;
        }
    }
}

void TGroupRows::DeleteGroup(int32_t id)
{
    std::vector<int32_t> removed;
    SqlConnection& db = session_.WritableConnection();
    try {
        SqlTransaction transaction(db);
        // The IDs must be collected before the delete, as the observers need them once the rows
        // are gone.
        auto select = db.Prepare("SELECT ID FROM rmdDat WHERE Parent = ?");
        select.Bind(1, id);
        while (select.Step()) {
            removed.push_back(static_cast<int32_t>(select.ReadInteger(0)));
        }
        db.Prepare("DELETE FROM rmdDat WHERE Parent = ?").Bind(1, id).Run();
        db.Prepare("DELETE FROM rmdTree WHERE ID = ?").Bind(1, id).Run();
        transaction.Commit();
    } catch (const ESqlError& error) {
        throw ERemindDBError(std::string(SDeleteRecordFailed) + error.what());
    }
    // Reached only after the commit.
    observers_.RemindersDeleted(removed);
    observers_.GroupsChanged();
}

std::vector<TGroupTreeItem> TGroupRows::ReadGroupTree()
{
    auto select = session_.Connection().Prepare(
        "SELECT ID, Caption, Parent, Level, ImageIndex, Password FROM rmdTree ORDER BY Level, SortID, ID");
    std::vector<TGroupTreeItem> items;
    // Ordering by Level puts group 5 of level 1 before its child 9 of level 2, so 9 keeps Parent
    // 5. If 5 is missing or sorts later, 9 gets Parent 0 but still carries Level 2.
    std::unordered_set<int32_t> placed;
    while (select.Step()) {
        TGroupTreeItem item;
        item.ID = static_cast<int32_t>(select.ReadInteger(0));
        item.Caption = select.ReadText(1);
        const auto parent = static_cast<int32_t>(select.ReadInteger(2));
        item.Level = static_cast<int32_t>(select.ReadInteger(3));
        item.Image =
            IsBlank(select.ReadText(5)) ? static_cast<int>(select.ReadInteger(4)) : kLockedGroupImage;
        // A group goes below its parent only when the parent's node is already there.
        item.Parent = item.Level > 0 && placed.contains(parent) ? parent : 0;
        placed.insert(item.ID);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace almanest
