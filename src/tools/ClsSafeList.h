#pragma once

#include "formats/Errors.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

/// An ordered list that owns its items. An item keeps its address for as long as it is in the list.
template <class Item>
class TSafeList {
public:
    struct Iterator {
        typename std::vector<std::unique_ptr<Item>>::const_iterator position;

        Item& operator*() const
        {
            ++visits_;
            return **position;
        }
        void operator++() { ++position; }
        bool operator==(const Iterator&) const = default;
    };

    TSafeList() = default;
    ~TSafeList() { Clear(); }
    Q_DISABLE_COPY_MOVE(TSafeList)

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    /// How many items the lists of this kind have handed out or compared, in walks, by index and in
    /// searches. A lookup by key costs nothing here and a search costs the items it passes, so the count
    /// tells the two apart on any machine.
    static std::int64_t Visits() { return visits_; }

    /// Raises for an index outside the list.
    Item& At(int index) const
    {
        ++visits_;
        return **Position(index, Count());
    }

    Iterator begin() const { return {items_.begin()}; }
    Iterator end() const { return {items_.end()}; }

    /// The first item that matches, or null.
    template <class Predicate>
    Item* Find(Predicate matches) const
    {
        const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& item) {
            ++visits_;
            return matches(*item);
        });
        return found == items_.end() ? nullptr : found->get();
    }

    Item& Add(Item item) { return Add(std::make_unique<Item>(std::move(item))); }
    Item& Add(std::unique_ptr<Item> item) { return Insert(Count(), std::move(item)); }

    Item& Insert(int index, std::unique_ptr<Item> item)
    {
        return **items_.insert(Position(index, Count() + 1), std::move(item));
    }

    void Delete(int index) { items_.erase(Position(index, Count())); }
    void Remove(const Item* item) { Extract(item); }

    /// Takes the item out and hands it to the caller; null when it is not in the list.
    std::unique_ptr<Item> Extract(const Item* item)
    {
        const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& own) {
            ++visits_;
            return own.get() == item;
        });
        if (found == items_.end())
            return nullptr;
        std::unique_ptr<Item> extracted = std::move(*found);
        items_.erase(found);
        return extracted;
    }

    /// Frees the items, the last one first.
    void Clear()
    {
        while (!items_.empty())
            items_.pop_back();
    }

private:
    auto Position(int index, int limit) const
    {
        if (index < 0 || index >= limit)
            throw Error(QString("列表下标越界(%1)").arg(index));
        return items_.begin() + index;
    }

    static inline std::int64_t visits_ = 0;
    std::vector<std::unique_ptr<Item>> items_;
};

/// The list of plain records. The item's type decides how it is freed, so the two lists are one.
template <class Item>
using TMyList = TSafeList<Item>;
