// TlkDynamicLink, the doubly linked list that holds today's reminders, and its exception.
#include "foundation/reminders/DynamicLink.h"

namespace almanest {

TlkDynamicLink::~TlkDynamicLink()
{
    Clear();
}

RScheduleInfo* TlkDynamicLink::Add()
{
    auto node = std::make_unique<RScheduleInfo>();
    node->prev_ = last_;
    std::unique_ptr<RScheduleInfo>& slot = last_ ? last_->next_ : first_;
    slot = std::move(node);
    last_ = slot.get();
    ++count_;
    return last_;
}

void TlkDynamicLink::Delete(int32_t index)
{
    if (index < 0 || index >= count_) {
        throw ElkDynamicLinkException(SOverRangeError);
    }
    RScheduleInfo* node = Get(index);
    if (!node) {
        throw ElkDynamicLinkException(SDeleteDynamicLinkError);
    }
    Remove(node);
}

void TlkDynamicLink::Remove(RScheduleInfo* node)
{
    RScheduleInfo* const prev = node->prev_;
    std::unique_ptr<RScheduleInfo>& owner = prev ? prev->next_ : first_;
    std::unique_ptr<RScheduleInfo> removed = std::move(owner);
    owner = std::move(removed->next_);
    if (owner) {
        owner->prev_ = prev;
    } else {
        last_ = prev;
    }
    --count_;
}

RScheduleInfo* TlkDynamicLink::Get(int32_t index) const
{
    if (index < 0 || index >= count_) {
        return nullptr;
    }
    RScheduleInfo* node = first_.get();
    for (; node && index > 0; --index) {
        node = node->Next();
    }
    return node;
}

void TlkDynamicLink::Clear()
{
    // One node at a time, so that a long chain is not freed by deep recursion.
    while (first_) {
        first_ = std::move(first_->next_);
    }
    last_ = nullptr;
    count_ = 0;
}

} // namespace almanest
