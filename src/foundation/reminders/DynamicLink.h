// TlkDynamicLink, the doubly linked list that holds today's reminders, and its exception.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/LibraryError.h"

#include <cstdint>
#include <memory>

namespace almanest {

// Raised by TlkDynamicLink::Delete.
class ElkDynamicLinkException : public ElkError {
public:
    using ElkError::ElkError;
};

// A doubly linked list of RScheduleInfo nodes that the list owns. A node stays at its address until it is
// deleted, so pointers to nodes stay valid while other nodes are added or deleted.
class TlkDynamicLink {
public:
    TlkDynamicLink() = default;
    ~TlkDynamicLink();
    TlkDynamicLink(const TlkDynamicLink&) = delete;
    TlkDynamicLink& operator=(const TlkDynamicLink&) = delete;

    RScheduleInfo* First() const { return first_.get(); }
    RScheduleInfo* Last() const { return last_; }
    int32_t Count() const { return count_; }

    // Appends a node with an empty record and returns it; the caller copies the reminder into it.
    RScheduleInfo* Add();
    // Removes and frees the node at the 0-based index; raises ElkDynamicLinkException outside the list.
    void Delete(int32_t index);
    // Removes and frees a node of this list, at once wherever it stands.
    void Remove(RScheduleInfo* node);
    // The node at the 0-based index, or nullptr outside the list.
    RScheduleInfo* Get(int32_t index) const;
    // Frees every node.
    void Clear();

private:
    std::unique_ptr<RScheduleInfo> first_;
    RScheduleInfo* last_ = nullptr;
    int32_t count_ = 0;
};

} // namespace almanest
