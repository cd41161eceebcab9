#pragma once
// A dictionary that walks its entries in insertion order. Saved dictionaries are written in that
// order, so a file written after a load lists its entries as the loaded one did.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedDictionary {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

    iterator find(const K& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? mEntries.end() : mEntries.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? mEntries.end() : mEntries.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    size_t count(const K& key) const { return mIndex.count(key); }
    bool contains(const K& key) const { return mIndex.count(key) != 0; }

    // Adds the entry unless the key is present; as std::map::emplace.
    std::pair<iterator, bool> emplace(K key, V value) {
        auto found = mIndex.find(key);
        if (found != mIndex.end()) return {mEntries.begin() + static_cast<std::ptrdiff_t>(found->second), false};
        mIndex.emplace(key, mEntries.size());
        mEntries.emplace_back(std::move(key), std::move(value));
        return {mEntries.end() - 1, true};
    }

    // The value of key, added (default value, at the end) when absent.
    V& operator[](const K& key) { return emplace(key, V{}).first->second; }

    // Removes the key; later entries keep their order. Returns the number removed.
    size_t erase(const K& key) {
        auto found = mIndex.find(key);
        if (found == mIndex.end()) return 0;
        size_t position = found->second;
        mIndex.erase(found);
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(position));
        for (size_t i = position; i < mEntries.size(); ++i) mIndex[mEntries[i].first] = i;
        return 1;
    }

    void clear() {
        mEntries.clear();
        mIndex.clear();
    }

    bool operator==(const OrderedDictionary& other) const { return mEntries == other.mEntries; }

private:
    std::vector<value_type> mEntries;
    std::unordered_map<K, size_t> mIndex;
};
