// Tests of today's list container: adding, getting, deleting and clearing nodes, and their links.
#include "foundation/reminders/DynamicLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each test runs on a new fixture object, so list starts empty and no node carries over from one
// test to the next. The parameterised fixtures derive from it to reuse Fill and Captions.
class DynamicLinkTest : public ::testing::Test {
protected:
    // Appends to whatever the list already holds, so a second call without Clear extends it.
    void Fill(std::initializer_list<const char*> captions)
    {
        for (const char* caption : captions) {
            list.Add()->Caption = caption;
        }
    }

    // The captions walking forwards, after checking that the backward walk, Count, First and Last agree.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> forward;
        for (const RScheduleInfo* node = list.First(); node; node = node->Next()) {
            // The successor's Prev must lead back to this node; the last node has no successor and
            // is compared with Last() instead. For A, B: at A the check follows B's Prev, at B it
            // asks Last().
            EXPECT_EQ(node->Next() ? node->Next()->Prev() : list.Last(), node);
            forward.push_back(node->Caption);
        }
        std::vector<std::string> backward;
        for (const RScheduleInfo* node = list.Last(); node; node = node->Prev()) {
            // Inserting at the front undoes the reversed order of this walk, so both vectors can
            // be compared directly.
            backward.insert(backward.begin(), node->Caption);
        }
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(static_cast<std::size_t>(list.Count()), forward.size());
        EXPECT_EQ(list.First() == nullptr, list.Last() == nullptr);
        return forward;
    }

    TlkDynamicLink list;
};

TEST_F(DynamicLinkTest, NewListIsEmpty)
{
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DynamicLinkTest, AddAppendsAnEmptyNode)
{
    RScheduleInfo* a = list.Add();
    // Compared through TScheduleInfo, so only the record's fields count and not the node's links.
    EXPECT_EQ(static_cast<const TScheduleInfo&>(*a), TScheduleInfo{});
    a->Caption = "A";
    RScheduleInfo* b = list.Add();
    b->Caption = "B";
    EXPECT_EQ(list.First(), a);
    EXPECT_EQ(list.Last(), b);
    EXPECT_EQ(a->Prev(), nullptr);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_THAT(Captions(), ElementsAre("A", "B"));
}

struct GetCase {
    int32_t index;
    const char* caption; // nullptr: no node
};

class DynamicLinkGetTest : public DynamicLinkTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(DynamicLinkGetTest, GetsTheNodeAtTheIndexOrNothing)
{
    Fill({"A", "B", "C"});
    const RScheduleInfo* node = list.Get(GetParam().index);
    if (GetParam().caption) {
        // An ASSERT, because the next line dereferences the node.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Caption, GetParam().caption);
    } else {
        EXPECT_EQ(node, nullptr);
    }
}

// With three nodes, 3 is the first index past the end, 5 lies further out and -1 lies below the
// start. Get answers these with a null pointer, where Delete raises an exception.
INSTANTIATE_TEST_SUITE_P(Cases, DynamicLinkGetTest,
                         ::testing::Values(GetCase{0, "A"}, GetCase{1, "B"}, GetCase{2, "C"},
                                           GetCase{3, nullptr}, GetCase{5, nullptr}, GetCase{-1, nullptr}));

struct DeleteCase {
    int32_t index;
    std::vector<std::string> remaining;
};

class DynamicLinkDeleteTest : public DynamicLinkTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DynamicLinkDeleteTest, DeletesTheNodeAndJoinsItsNeighbours)
{
    Fill({"A", "B", "C", "D"});
    list.Delete(GetParam().index);
    EXPECT_THAT(Captions(), ElementsAreArray(GetParam().remaining));
}

// Indexes 0 and 3 remove an end, so First or Last must move to the neighbour; 1 and 2 remove an
// inner node, whose two neighbours must then point at each other.
INSTANTIATE_TEST_SUITE_P(Cases, DynamicLinkDeleteTest,
                         ::testing::Values(DeleteCase{0, {"B", "C", "D"}}, DeleteCase{1, {"A", "C", "D"}},
                                           DeleteCase{2, {"A", "B", "D"}}, DeleteCase{3, {"A", "B", "C"}}));

TEST_F(DynamicLinkTest, DeletingTheOnlyNodeEmptiesTheList)
{
    Fill({"A"});
    list.Delete(0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DynamicLinkTest, DeletingFirstThenLast)
{
    Fill({"A", "B", "C"});
    list.Delete(0);
    // Later nodes move down one index after a deletion, so B is now at 0 and C, the last, at 1.
    ASSERT_NE(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(0)->Caption, "B");
    EXPECT_EQ(list.Get(0)->Prev(), nullptr);
    list.Delete(1);
    EXPECT_EQ(list.Last()->Caption, "B");
    EXPECT_THAT(Captions(), ElementsAre("B"));
}

TEST_F(DynamicLinkTest, DeleteOutsideTheListRaisesAndChangesNothing)
{
    Fill({"A", "B", "C"});
    // Just below the range, equal to Count, and one beyond that.
    for (const int32_t index : {-1, 3, 4}) {
        try {
            list.Delete(index);
            // ADD_FAILURE does not leave the test, so the remaining indexes are still tried.
            ADD_FAILURE() << "no exception for index " << index;
        } catch (const ElkDynamicLinkException& error) {
            EXPECT_STREQ(error.what(), "Over range error!");
        }
        EXPECT_THAT(Captions(), ElementsAre("A", "B", "C"));
    }
    TlkDynamicLink empty;
    // Index 0 is already out of range when there are no nodes.
    EXPECT_THROW(empty.Delete(0), ElkError);
}

TEST_F(DynamicLinkTest, ClearEmptiesTheListWhichStaysUsable)
{
    list.Clear(); // an empty list
    EXPECT_THAT(Captions(), IsEmpty());
    Fill({"A", "B"});
    list.Clear();
    EXPECT_THAT(Captions(), IsEmpty());
    // Adding after Clear must start a new chain; an end pointer left over from the old one would
    // show up in Captions.
    Fill({"C"});
    EXPECT_THAT(Captions(), ElementsAre("C"));
}

TEST_F(DynamicLinkTest, NodesStayAtTheirAddressWhileOthersComeAndGo)
{
    Fill({"A", "B"});
    // This pointer is held across a thousand additions and two deletions, which a container that
    // moves its elements would not allow.
    RScheduleInfo* b = list.Get(1);
    for (int i = 0; i < 1000; ++i) {
        list.Add()->Caption = "x";
    }
    list.Delete(0);
    // With A gone, B is at index 0 and the x nodes at 1 to 1000, so this removes an x from the
    // middle.
    list.Delete(500);
    EXPECT_EQ(list.First(), b);
    EXPECT_EQ(b->Caption, "B");
}

TEST_F(DynamicLinkTest, CopyingARecordIntoANodeKeepsItsPlace)
{
    Fill({"A", "B", "C"});
    // A plain record carries no links, so assigning it to a node replaces the fields and leaves
    // Prev and Next as they were.
    TScheduleInfo record;
    record.Caption = "new";
    record.ID = 42;
    *list.Get(1) = record;
    EXPECT_EQ(list.Get(1)->ID, 42);
    EXPECT_THAT(Captions(), ElementsAre("A", "new", "C"));
}

TEST_F(DynamicLinkTest, ALongListIsFreedWithoutDeepRecursion)
{
    // Freeing this many nodes with one nested call per node could exhaust the stack, so Clear has
    // to get through them without deep nesting.
    for (int i = 0; i < 200000; ++i) {
        list.Add();
    }
    EXPECT_EQ(list.Count(), 200000);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
} // namespace almanest
