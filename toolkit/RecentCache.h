// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace tk {

// The last few things a control has drawn (or decoded), each kept with the whole key of what
// it depends on. One is given back only for a key equal to its own, compared member by member
// (Key needs operator==, usually a struct with a defaulted one): two different drawings never
// share a picture, as they could under a hash of their keys. Once every place is taken, a new
// one takes the place of the oldest.
template <class Key, class Value, std::size_t Capacity> class RecentCache
{
public:
    // What is kept for this key, or nullptr.
    const Value *find(const Key &key) const
    {
        for (const Entry &entry : entries_) {
            if (entry.kept && entry.key == key)
                return &entry.value;
        }
        return nullptr;
    }

    const Value &keep(const Key &key, Value value)
    {
        Entry &entry = entries_[next_];
        entry.key = key;
        entry.value = std::move(value);
        entry.kept = true;
        next_ = (next_ + 1) % Capacity;
        return entry.value;
    }

    // What is kept for this key, or else what make() gives, kept from now on.
    template <class Make> const Value &get(const Key &key, Make &&make)
    {
        if (const Value *kept = find(key))
            return *kept;
        return keep(key, make());
    }

    void clear()
    {
        entries_ = {};
        next_ = 0;
    }

private:
    struct Entry
    {
        Key key{};
        Value value{};
        bool kept = false;
    };
    std::array<Entry, Capacity> entries_{};
    std::size_t next_ = 0;
};

} // namespace tk
